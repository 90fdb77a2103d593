// Move generation: the captures, quiet moves, quiet checks, evasions, all
// pseudo-legal moves or the legal moves of a position, appended in an order
// fixed by the position alone (the search and the level choice rely on it).
// Generation reads the position only and writes into the caller's array.
#pragma once

#include <algorithm>

#include "types.h"

class Position;

enum GenType {
    CAPTURE_MOVES,
    QUIET_MOVES,
    QUIET_CHECK_MOVES,
    EVASION_MOVES,
    NON_EVASION_MOVES,
    LEGAL,
};

struct ExtMove {
    Move move;
    int value;

    operator Move() const { return move; }
    void operator=(Move m) { move = m; }

    // A move list entry converts to a move but never to a plain number.
    operator float() const = delete;
};

inline bool operator<(const ExtMove& f, const ExtMove& s) {
    return f.value < s.value;
}

template <GenType>
ExtMove* generate(const Position& pos, ExtMove* moveList);

// The legal moves of a position, filled once at construction.
template <GenType T>
struct MoveList {
    explicit MoveList(const Position& pos) : last(generate<T>(pos, moveList)) {}
    const ExtMove* begin() const { return moveList; }
    const ExtMove* end() const { return last; }
    size_t size() const { return size_t(last - moveList); }
    bool contains(Move move) const { return std::find(begin(), end(), move) != end(); }

  private:
    ExtMove moveList[MAX_MOVES];
    ExtMove* last;
};
