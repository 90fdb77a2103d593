// Move ordering: the history statistics the search learns while it runs and
// the staged move picker that hands the search one move at a time, best
// candidates first, generating and sorting no more than it must. Each search
// thread owns its tables; a picker lives on the stack for one node.
#pragma once

#include <array>
#include <cstdlib>
#include <limits>

#include "movegen.h"
#include "position.h"
#include "types.h"

// One history counter, or a move. Counters learn by a saturating update that
// keeps them within +-W*D.
template <typename T, int W, int D>
class StatsEntry {
    T entry;

  public:
    void operator=(const T& v) { entry = v; }
    T* operator&() { return &entry; }
    T* operator->() { return &entry; }
    operator const T&() const { return entry; }

    void operator<<(int bonus) {
        ENGINE_CHECK(abs(bonus) <= D);
        static_assert(W * D < std::numeric_limits<T>::max(), "a counter must not overflow");

        entry = T(entry + bonus * W - entry * abs(bonus) / D);

        ENGINE_CHECK(abs(entry) <= W * D);
    }
};

// A table of entries over one or more dimensions, outermost first.
template <typename T, int W, int D, int Size, int... Sizes>
struct Stats : public std::array<Stats<T, W, D, Sizes...>, Size> {
    using stats = Stats<T, W, D, Size, Sizes...>;

    void fill(const T& v) {
        // The nested arrays are contiguous, so the whole table is one run.
        using entry = StatsEntry<T, W, D>;
        auto* p = reinterpret_cast<entry*>(this);
        std::fill(p, p + sizeof(*this) / sizeof(entry), v);
    }
};

template <typename T, int W, int D, int Size>
struct Stats<T, W, D, Size> : public std::array<StatsEntry<T, W, D>, Size> {};

// History of quiet moves by colour and origin-destination pair.
using ButterflyHistory = Stats<int16_t, 32, 324, COLOR_NB, int(SQUARE_NB) * int(SQUARE_NB)>;

// Counter moves by the piece and destination of the previous move.
using CounterMoveTable = Stats<Move, 0, 0, PIECE_NB, SQUARE_NB>;

// History of captures by moving piece, destination and captured kind.
using CapturePieceToHistory = Stats<int16_t, 2, 324, PIECE_NB, SQUARE_NB, PIECE_TYPE_NB>;

// History by moving piece and destination.
using PieceToHistory = Stats<int16_t, 32, 936, PIECE_NB, SQUARE_NB>;

// One piece-to table per piece and destination of an earlier move: scores a
// move by the move played one, two or four plies before it.
using ContinuationTable = Stats<PieceToHistory, 32, 0, PIECE_NB, SQUARE_NB>;

// Hands out the moves of one node in stages: the hash move, the captures that
// pass a scaled exchange test, the killers and the counter move, the quiet
// moves by history, then the captures that failed the test. In check it gives
// all evasions; ProbCut and the quiescence search have their own short runs.
class MovePicker {
    enum PickType { Next, Best };

  public:
    MovePicker(const MovePicker&) = delete;
    MovePicker& operator=(const MovePicker&) = delete;
    MovePicker(const Position&, Move, Value, const CapturePieceToHistory*);
    MovePicker(const Position&, Move, Depth, const ButterflyHistory*, const CapturePieceToHistory*,
               Square);
    MovePicker(const Position&, Move, Depth, const ButterflyHistory*, const CapturePieceToHistory*,
               const PieceToHistory**, Move, Move*);
    Move next_move(bool skipQuiets = false);

  private:
    template <GenType>
    void score();
    ExtMove* begin() { return cur; }
    ExtMove* end() { return endMoves; }

    const Position& pos;
    const ButterflyHistory* mainHistory;
    const CapturePieceToHistory* captureHistory;
    const PieceToHistory** continuationHistory;
    Move ttMove;
    ExtMove refutations[3];
    ExtMove *cur, *endMoves, *endBadCaptures;
    int stage;
    Square recaptureSquare;
    Value threshold;
    Depth depth;
    ExtMove moves[MAX_MOVES];
};
