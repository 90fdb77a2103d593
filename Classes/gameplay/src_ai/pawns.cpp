#include "pawns.h"

#include <algorithm>

#include "bitboard.h"
#include "thread.h"

namespace {

constexpr Score S(int mg, int eg) {
    return make_score(mg, eg);
}

constexpr Score IsolatedPawnPenalty = S(13, 18);
constexpr Score BackwardPawnPenalty = S(24, 12);
constexpr Score DoubledPawnPenalty = S(18, 38);

// Seed of the connected-pawn bonus by relative rank.
constexpr int ConnectedSeed[RANK_NB] = {0, 13, 24, 18, 76, 100, 175, 330};

// [opposed][phalanx][supporters][relative rank], filled by Pawns::init.
Score ConnectedPawnBonus[2][2][3][RANK_NB];

// Penalty for the own pawn cover of a shelter file:
// [on the king's file][edge distance][relative rank of the rearmost own pawn, 0 if none].
constexpr int PawnShelterPenalty[2][4][RANK_NB] = {
    {{98, 20, 11, 42, 83, 84, 101, 0},
     {103, 8, 33, 86, 87, 105, 113, 0},
     {100, 2, 65, 95, 59, 89, 115, 0},
     {72, 6, 52, 74, 83, 84, 112, 0}},
    {{105, 19, 3, 27, 85, 93, 84, 0},
     {121, 7, 33, 95, 112, 86, 72, 0},
     {121, 26, 65, 90, 65, 76, 117, 0},
     {79, 0, 45, 65, 94, 92, 105, 0}},
};

// How an enemy pawn on a shelter file meets the defence.
enum StormKind { BlockedByKing, Unopposed, BlockedByPawn, Unblocked, StormKindCount };

// Danger of the most advanced enemy pawn on a shelter file:
// [storm kind][edge distance][its relative rank seen from us, 0 if none].
constexpr int PawnStormPenalty[StormKindCount][4][RANK_NB] = {
    {{0, -290, -274, 57, 41, 0, 0, 0},
     {0, 60, 144, 39, 13, 0, 0, 0},
     {0, 65, 141, 41, 34, 0, 0, 0},
     {0, 53, 127, 56, 14, 0, 0, 0}},
    {{4, 73, 132, 46, 31, 0, 0, 0},
     {1, 64, 143, 26, 13, 0, 0, 0},
     {1, 47, 110, 44, 24, 0, 0, 0},
     {0, 72, 127, 50, 31, 0, 0, 0}},
    {{0, 0, 79, 23, 1, 0, 0, 0},
     {0, 0, 148, 27, 2, 0, 0, 0},
     {0, 0, 161, 16, 1, 0, 0, 0},
     {0, 0, 171, 22, 15, 0, 0, 0}},
    {{22, 45, 104, 62, 6, 0, 0, 0},
     {31, 30, 99, 39, 19, 0, 0, 0},
     {23, 29, 96, 41, 15, 0, 0, 0},
     {21, 23, 116, 41, 15, 0, 0, 0}},
};

constexpr Value ShelterBase = Value(258);
constexpr Value LockedShelterBonus = Value(300);

// The locking pattern: own pawns on a2 c2 f2 h2 b3 g3 against enemy pawns on
// a3 c3 f3 h3 (mirrored for Black). Five of them in the zone shut the position.
constexpr Bitboard bb(Square s) {
    return Bitboard(1) << s;
}
constexpr Bitboard OwnLockingPawns[COLOR_NB] = {
    bb(SQ_A2) | bb(SQ_C2) | bb(SQ_F2) | bb(SQ_H2) | bb(SQ_B3) | bb(SQ_G3),
    bb(SQ_A7) | bb(SQ_C7) | bb(SQ_F7) | bb(SQ_H7) | bb(SQ_B6) | bb(SQ_G6)};
constexpr Bitboard EnemyLockingPawns[COLOR_NB] = {bb(SQ_A3) | bb(SQ_C3) | bb(SQ_F3) | bb(SQ_H3),
                                                  bb(SQ_A6) | bb(SQ_C6) | bb(SQ_F6) | bb(SQ_H6)};

int edge_distance(File f) {
    return std::min(int(f), int(FILE_H) - int(f));
}

// Scores the pawns of one colour and fills that colour's fields of the entry.
template <Color Us>
Score evaluate(const Position& pos, Pawns::Entry* e) {
    constexpr Color Them = Us == WHITE ? BLACK : WHITE;
    constexpr Direction Up = Us == WHITE ? NORTH : SOUTH;

    const Bitboard ourPawns = pos.pieces(Us, PAWN);
    const Bitboard theirPawns = pos.pieces(Them, PAWN);

    e->passedPawns[Us] = e->pawnAttacksSpan[Us] = 0;
    e->weakUnopposed[Us] = 0;
    e->semiopenFiles[Us] = 0xFF;
    e->kingSquares[Us] = SQ_NONE;
    e->pawnAttacks[Us] = pawn_attacks_bb<Us>(ourPawns);
    e->pawnsOnSquares[Us][1] = popcount(ourPawns & DarkSquares);
    e->pawnsOnSquares[Us][0] = pos.template count<PAWN>(Us) - e->pawnsOnSquares[Us][1];

    Score score = SCORE_ZERO;
    const Square* pl = pos.template squares<PAWN>(Us);
    for (Square s = *pl; s != SQ_NONE; s = *++pl) {
        ENGINE_CHECK(pos.piece_on(s) == make_piece(Us, PAWN));

        const File f = file_of(s);
        e->semiopenFiles[Us] &= ~(1 << f);
        e->pawnAttacksSpan[Us] |= pawn_attack_span(Us, s);

        // The pawn's relations to its neighbours and to the enemy pawns.
        const bool opposed = theirPawns & forward_file_bb(Us, s);
        const Bitboard stoppers = theirPawns & passed_pawn_mask(Us, s);
        const Bitboard lever = theirPawns & PawnAttacks[Us][s];
        const Bitboard leverPush = theirPawns & PawnAttacks[Us][s + Up];
        const bool doubled = ourPawns & (s - Up);
        const Bitboard neighbours = ourPawns & adjacent_files_bb(f);
        const Bitboard phalanx = neighbours & rank_bb(s);
        const Bitboard supported = neighbours & rank_bb(s - Up);

        // Backward: its neighbours are all ahead, and a stopper controls the
        // square where it would catch up. Only meaningful before the fifth
        // rank and while no enemy pawn can be taken (a lever frees it).
        bool backward = false;
        if (neighbours && !lever && relative_rank(Us, s) < RANK_5) {
            const Bitboard b = rank_bb(backmost_sq(Us, neighbours | stoppers));
            backward = (b | shift<Up>(b & adjacent_files_bb(f))) & stoppers;
            ENGINE_CHECK(!(backward && (forward_ranks_bb(Them, s + Up) & neighbours)));
        }

        // Passed, or a candidate: the stoppers are only pawns it can trade
        // against with enough support, and no own pawn runs in front of it.
        if (!(stoppers ^ lever ^ leverPush) && !(ourPawns & forward_file_bb(Us, s)) &&
            popcount(supported) >= popcount(lever) && popcount(phalanx) >= popcount(leverPush))
            e->passedPawns[Us] |= s;

        // Blocked by a single pawn on the fifth rank or beyond: a supporter's
        // advance can force a passer when at most one enemy pawn guards it.
        else if (stoppers == SquareBB[s + Up] && relative_rank(Us, s) >= RANK_5) {
            Bitboard b = shift<Up>(supported) & ~theirPawns;
            while (b)
                if (!more_than_one(theirPawns & PawnAttacks[Us][pop_lsb(&b)]))
                    e->passedPawns[Us] |= s;
        }

        if (supported | phalanx)
            score += ConnectedPawnBonus[opposed][bool(phalanx)][popcount(supported)]
                                       [relative_rank(Us, s)];
        else if (!neighbours) {
            score -= IsolatedPawnPenalty;
            e->weakUnopposed[Us] += !opposed;
        } else if (backward) {
            score -= BackwardPawnPenalty;
            e->weakUnopposed[Us] += !opposed;
        }

        if (doubled && !supported) score -= DoubledPawnPenalty;
    }

    return score;
}

}  // namespace

namespace Pawns {

void init() {
    for (int opposed = 0; opposed <= 1; ++opposed)
        for (int phalanx = 0; phalanx <= 1; ++phalanx)
            for (int support = 0; support <= 2; ++support)
                for (Rank r = RANK_2; r < RANK_8; ++r) {
                    // A phalanx counts as half-way to the next rank; an
                    // opposed pawn is worth half.
                    int base = ConnectedSeed[r];
                    if (phalanx) base += (ConnectedSeed[r + 1] - ConnectedSeed[r]) / 2;
                    const int v = 17 * support + (base >> opposed);
                    ConnectedPawnBonus[opposed][phalanx][support][r] =
                        make_score(v, v * (r - 2) / 4);
                }
}

Entry* probe(const Position& pos) {
    const Key key = pos.pawn_key();
    Entry* e = pos.this_thread()->pawnHashTable[key];

    if (e->key == key) return e;

    e->key = key;
    e->scores[WHITE] = evaluate<WHITE>(pos, e);
    e->scores[BLACK] = evaluate<BLACK>(pos, e);
    e->openFiles = popcount(Bitboard(e->semiopenFiles[WHITE] & e->semiopenFiles[BLACK]));
    // The file masks join the union as first-rank squares, where no passed
    // pawn can stand, so each bit is counted once.
    e->asymmetry = popcount(e->passedPawns[WHITE] | e->passedPawns[BLACK] |
                            Bitboard(e->semiopenFiles[WHITE] ^ e->semiopenFiles[BLACK]));
    return e;
}

// Shelter in front of a king on ksq, less the danger of the enemy pawn storm,
// over the king's file and its two neighbours (kept on the board).
template <Color Us>
Value Entry::shelter_storm(const Position& pos, Square ksq) const {
    constexpr Color Them = Us == WHITE ? BLACK : WHITE;

    const Bitboard zone = pos.pieces(PAWN) & (forward_ranks_bb(Us, ksq) | rank_bb(ksq));
    const File kingFile = file_of(ksq);
    const File centre = std::clamp(kingFile, FILE_B, FILE_G);
    const Bitboard files = adjacent_files_bb(centre) | file_bb(centre);
    const Bitboard ours = zone & files & pos.pieces(Us);
    const Bitboard theirs = zone & files & pos.pieces(Them);

    int safety = ShelterBase;

    for (File f = File(centre - 1); f <= File(centre + 1); ++f) {
        Bitboard b = ours & file_bb(f);
        const int rkUs = b ? relative_rank(Us, backmost_sq(Us, b)) : 0;

        b = theirs & file_bb(f);
        const int rkThem = b ? relative_rank(Us, frontmost_sq(Them, b)) : 0;

        const int d = edge_distance(f);
        const StormKind kind = f == kingFile && rkThem == relative_rank(Us, ksq) + 1 ? BlockedByKing
                               : rkUs == 0                                           ? Unopposed
                               : rkThem == rkUs + 1                                  ? BlockedByPawn
                                                                                     : Unblocked;

        safety -= PawnShelterPenalty[f == kingFile][d][rkUs] + PawnStormPenalty[kind][d][rkThem];
    }

    if (popcount((ours & OwnLockingPawns[Us]) | (theirs & EnemyLockingPawns[Us])) == 5)
        safety += LockedShelterBonus;

    return Value(safety);
}

// Shelter for the king where it stands or, when it may still castle, where
// castling would take it; and how far the king is from its nearest pawn.
template <Color Us>
Score Entry::do_king_safety(const Position& pos, Square ksq) {
    kingSquares[Us] = ksq;
    castlingRights[Us] = pos.can_castle(Us);

    int pawnDistance = 0;
    const Bitboard pawns = pos.pieces(Us, PAWN);
    if (pawns)
        while (!(DistanceRingBB[ksq][pawnDistance++] & pawns)) {
        }

    Value bonus = shelter_storm<Us>(pos, ksq);

    if (pos.can_castle(Us == WHITE ? WHITE_OO : BLACK_OO))
        bonus = std::max(bonus, shelter_storm<Us>(pos, relative_square(Us, SQ_G1)));

    if (pos.can_castle(Us == WHITE ? WHITE_OOO : BLACK_OOO))
        bonus = std::max(bonus, shelter_storm<Us>(pos, relative_square(Us, SQ_C1)));

    return make_score(bonus, -16 * pawnDistance);
}

template Score Entry::do_king_safety<WHITE>(const Position& pos, Square ksq);
template Score Entry::do_king_safety<BLACK>(const Position& pos, Square ksq);
template Value Entry::shelter_storm<WHITE>(const Position& pos, Square ksq) const;
template Value Entry::shelter_storm<BLACK>(const Position& pos, Square ksq) const;

}  // namespace Pawns
