#include "material.h"

#include <algorithm>
#include <cstring>

#include "thread.h"

namespace {

// Kinds of the imbalance tables: the bishop pair counts as a kind of its own.
enum ImbalanceKind {
    PairKind,
    PawnKind,
    KnightKind,
    BishopKind,
    RookKind,
    QueenKind,
    ImbalanceKindCount
};

// Quadratic interaction of the own pieces: [own kind][partner kind], lower triangle.
constexpr int ImbalanceOwnTable[ImbalanceKindCount][ImbalanceKindCount] = {
    {1667},
    {40, 0},
    {32, 255, -3},
    {0, 104, 4, 0},
    {-26, -2, 47, 105, -149},
    {-189, 24, 117, 133, -134, -10},
};

// Interaction with the opponent's pieces: [own kind][opponent kind], lower triangle.
constexpr int ImbalanceOpponentTable[ImbalanceKindCount][ImbalanceKindCount] = {
    {0}, {36, 0}, {9, 63, 0}, {59, 65, 42, 0}, {46, 39, 24, -24, 0}, {97, 100, -42, 137, 268, 0},
};

// Evaluators chosen by a material rule rather than by registry key, one per
// strong side. They are immutable, so all threads share them.
const Endgame<LONE_KING> LoneKingEval[] = {Endgame<LONE_KING>(WHITE), Endgame<LONE_KING>(BLACK)};
const Endgame<BISHOP_PAWNS> BishopPawnsScale[] = {Endgame<BISHOP_PAWNS>(WHITE),
                                                  Endgame<BISHOP_PAWNS>(BLACK)};
const Endgame<QUEEN_VS_ROOK_PAWNS> QueenVsRookPawnsScale[] = {Endgame<QUEEN_VS_ROOK_PAWNS>(WHITE),
                                                              Endgame<QUEEN_VS_ROOK_PAWNS>(BLACK)};
const Endgame<PAWNS_VS_KING> PawnsVsKingScale[] = {Endgame<PAWNS_VS_KING>(WHITE),
                                                   Endgame<PAWNS_VS_KING>(BLACK)};
const Endgame<PAWN_VS_PAWN> PawnVsPawnScale[] = {Endgame<PAWN_VS_PAWN>(WHITE),
                                                 Endgame<PAWN_VS_PAWN>(BLACK)};

// At least a rook's worth of pieces against a king that stands alone.
bool has_kxk_material(const Position& pos, Color us) {
    return !more_than_one(pos.pieces(~us)) && pos.non_pawn_material(us) >= RookValueMg;
}

// A single bishop and pawns as the only material.
bool has_kbpsk_material(const Position& pos, Color us) {
    return pos.non_pawn_material(us) == BishopValueMg && pos.count<BISHOP>(us) == 1 &&
           pos.count<PAWN>(us) >= 1;
}

// A lone queen against a rook with pawns.
bool has_kqkrps_material(const Position& pos, Color us) {
    return !pos.count<PAWN>(us) && pos.non_pawn_material(us) == QueenValueMg &&
           pos.count<QUEEN>(us) == 1 && pos.count<ROOK>(~us) == 1 && pos.count<PAWN>(~us) >= 1;
}

// Second-degree polynomial of the piece counts, in sixteenths of value units.
int material_imbalance(const int own[ImbalanceKindCount], const int other[ImbalanceKindCount]) {
    int bonus = 0;
    for (int k1 = PairKind; k1 <= QueenKind; ++k1) {
        if (!own[k1]) continue;
        int v = 0;
        for (int k2 = PairKind; k2 <= k1; ++k2)
            v += ImbalanceOwnTable[k1][k2] * own[k2] + ImbalanceOpponentTable[k1][k2] * other[k2];
        bonus += own[k1] * v;
    }
    return bonus;
}

}  // namespace

namespace Material {

Entry* probe(const Position& pos) {
    const Key key = pos.material_key();
    Entry* e = pos.this_thread()->materialHashTable[key];

    if (e->key == key) return e;

    std::memset(static_cast<void*>(e), 0, sizeof(Entry));
    e->key = key;
    e->factor[WHITE] = e->factor[BLACK] = uint8_t(SCALE_FACTOR_NORMAL);

    // Phase: the share of non-pawn material between the endgame and middle-game limits.
    const Value npmW = pos.non_pawn_material(WHITE);
    const Value npmB = pos.non_pawn_material(BLACK);
    const Value npm = std::clamp(Value(npmW + npmB), EndgameLimit, MidgameLimit);
    e->gamePhase = Phase(((npm - EndgameLimit) * PHASE_MIDGAME) / (MidgameLimit - EndgameLimit));

    // A known endgame evaluates the whole position; nothing else is needed.
    Endgames& endgames = pos.this_thread()->endgames;
    if ((e->evaluationFunction = endgames.probe<Value>(key)) != nullptr) return e;

    for (Color c : {WHITE, BLACK})
        if (has_kxk_material(pos, c)) {
            e->evaluationFunction = &LoneKingEval[c];
            return e;
        }

    // A known endgame with a scaling rule for its strong side.
    if (const EndgameBase<ScaleFactor>* sf = endgames.probe<ScaleFactor>(key)) {
        e->scalingFunction[sf->strongSide] = sf;
        return e;
    }

    for (Color c : {WHITE, BLACK}) {
        if (has_kbpsk_material(pos, c))
            e->scalingFunction[c] = &BishopPawnsScale[c];
        else if (has_kqkrps_material(pos, c))
            e->scalingFunction[c] = &QueenVsRookPawnsScale[c];
    }

    // Pawn endings without pieces.
    if (npmW + npmB == VALUE_ZERO && pos.pieces(PAWN)) {
        if (!pos.count<PAWN>(BLACK)) {
            ENGINE_CHECK(pos.count<PAWN>(WHITE) >= 2);
            e->scalingFunction[WHITE] = &PawnsVsKingScale[WHITE];
        } else if (!pos.count<PAWN>(WHITE)) {
            ENGINE_CHECK(pos.count<PAWN>(BLACK) >= 2);
            e->scalingFunction[BLACK] = &PawnsVsKingScale[BLACK];
        } else if (pos.count<PAWN>(WHITE) == 1 && pos.count<PAWN>(BLACK) == 1) {
            e->scalingFunction[WHITE] = &PawnVsPawnScale[WHITE];
            e->scalingFunction[BLACK] = &PawnVsPawnScale[BLACK];
        }
    }

    // Without pawns a side needs a clear material edge to win: little or no
    // advantage scales its endgame score down, to a draw below a rook.
    if (!pos.count<PAWN>(WHITE) && npmW - npmB <= BishopValueMg)
        e->factor[WHITE] = uint8_t(npmW < RookValueMg      ? SCALE_FACTOR_DRAW
                                   : npmB <= BishopValueMg ? 4
                                                           : 14);

    if (!pos.count<PAWN>(BLACK) && npmB - npmW <= BishopValueMg)
        e->factor[BLACK] = uint8_t(npmB < RookValueMg      ? SCALE_FACTOR_DRAW
                                   : npmW <= BishopValueMg ? 4
                                                           : 14);

    // A single pawn with no more than a minor piece's edge is hard to convert.
    if (pos.count<PAWN>(WHITE) == 1 && npmW - npmB <= BishopValueMg)
        e->factor[WHITE] = uint8_t(SCALE_FACTOR_ONEPAWN);

    if (pos.count<PAWN>(BLACK) == 1 && npmB - npmW <= BishopValueMg)
        e->factor[BLACK] = uint8_t(SCALE_FACTOR_ONEPAWN);

    int counts[COLOR_NB][ImbalanceKindCount];
    for (Color c : {WHITE, BLACK}) {
        counts[c][PairKind] = pos.count<BISHOP>(c) > 1;
        counts[c][PawnKind] = pos.count<PAWN>(c);
        counts[c][KnightKind] = pos.count<KNIGHT>(c);
        counts[c][BishopKind] = pos.count<BISHOP>(c);
        counts[c][RookKind] = pos.count<ROOK>(c);
        counts[c][QueenKind] = pos.count<QUEEN>(c);
    }

    e->value = int16_t((material_imbalance(counts[WHITE], counts[BLACK]) -
                        material_imbalance(counts[BLACK], counts[WHITE])) /
                       16);
    return e;
}

}  // namespace Material
