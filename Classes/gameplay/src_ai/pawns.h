// Pawn-structure cache: per pawn configuration, the structure score of each
// colour and the pawn facts the evaluation reads (passed pawns, attacks,
// spans, open files, pawns per square colour), plus a lazily filled king
// shelter score. Each search thread owns one table and alone uses it.
#pragma once

#include "hashtable.h"
#include "position.h"
#include "types.h"

namespace Pawns {

struct Entry {
    Score pawn_score(Color c) const { return scores[c]; }
    Bitboard pawn_attacks(Color c) const { return pawnAttacks[c]; }
    Bitboard passed_pawns(Color c) const { return passedPawns[c]; }
    Bitboard pawn_attacks_span(Color c) const { return pawnAttacksSpan[c]; }
    int weak_unopposed(Color c) const { return weakUnopposed[c]; }
    int pawn_asymmetry() const { return asymmetry; }
    int open_files() const { return openFiles; }

    int semiopen_file(Color c, File f) const { return semiopenFiles[c] & (1 << f); }

    int pawns_on_same_color_squares(Color c, Square s) const {
        return pawnsOnSquares[c][bool(DarkSquares & s)];
    }

    // The shelter score is cached per colour for one king square and one set
    // of castling rights; anything else recomputes it.
    template <Color Us>
    Score king_safety(const Position& pos, Square ksq) {
        return kingSquares[Us] == ksq && castlingRights[Us] == pos.can_castle(Us)
                   ? kingSafety[Us]
                   : (kingSafety[Us] = do_king_safety<Us>(pos, ksq));
    }

    template <Color Us>
    Score do_king_safety(const Position& pos, Square ksq);

    template <Color Us>
    Value shelter_storm(const Position& pos, Square ksq) const;

    Key key;
    Score scores[COLOR_NB];
    Bitboard passedPawns[COLOR_NB];
    Bitboard pawnAttacks[COLOR_NB];
    Bitboard pawnAttacksSpan[COLOR_NB];
    Square kingSquares[COLOR_NB];
    Score kingSafety[COLOR_NB];
    int weakUnopposed[COLOR_NB];
    int castlingRights[COLOR_NB];
    int semiopenFiles[COLOR_NB];
    int pawnsOnSquares[COLOR_NB][COLOR_NB];  // [colour][light 0, dark 1]
    int asymmetry;
    int openFiles;
};

using Table = HashTable<Entry, 16384>;

// Fills the connected-pawn bonus table; once, before any evaluation.
void init();

// The calling thread's entry for the position's pawns, refilled on a miss.
Entry* probe(const Position& pos);

}  // namespace Pawns
