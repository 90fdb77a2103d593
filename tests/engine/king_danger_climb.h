// A hill climb over legal positions toward the greatest king danger. Piling
// pieces round a king drives the evaluation's quadratic danger term far past
// anything real games reach, which is where its arithmetic is tested hardest.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "types.h"

class Thread;

class KingDangerClimb {
  public:
    // The positions are set on `thread`, whose caches the evaluation uses.
    KingDangerClimb(uint32_t seed, Thread* thread);

    // From a fresh random position, `steps` changes of one piece each (moved,
    // added, removed or given another kind, or the move passed to the other
    // side), every one kept unless the danger falls. Returns the FEN reached.
    std::string climb(int steps);

    // The danger of the more threatened king in a legal position whose side
    // to move is not in check: the endgame half of the king-safety row of
    // the evaluation's trace, negated, which grows with the danger itself.
    // Zero when the evaluation ends before the king terms.
    int danger(const std::string& fen);

  private:
    struct Board {
        std::array<Piece, SQUARE_NB> squares{};
        Color side = WHITE;
    };

    static std::string fenOf(const Board& b);
    Board randomStart();
    bool mutate(Board& b);
    // Legal, side to move not in check, and its danger (or -1 when not).
    int score(const Board& b);
    Square randomSquare() { return Square(rng() % SQUARE_NB); }

    std::mt19937 rng;
    Thread* thread;
};
