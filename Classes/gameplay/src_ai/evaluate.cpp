#include "evaluate.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <sstream>

#include "bitboard.h"
#include "material.h"
#include "pawns.h"
#include "position.h"

namespace Eval {

std::atomic<Score> Contempt{SCORE_ZERO};

}  // namespace Eval

namespace Trace {

enum Tracing { NO_TRACE, TRACE };

Score scores[TERM_NB][COLOR_NB];

double to_cp(Value v) {
    return double(v) / double(PawnValueEg);
}

void add(int term, Color c, Score s) {
    scores[term][c] = s;
}

void add(int term, Score white, Score black = SCORE_ZERO) {
    scores[term][WHITE] = white;
    scores[term][BLACK] = black;
}

std::ostream& operator<<(std::ostream& os, Score s) {
    os << std::setw(5) << to_cp(mg_value(s)) << " " << std::setw(5) << to_cp(eg_value(s));
    return os;
}

std::ostream& operator<<(std::ostream& os, Term t) {
    // These terms belong to the position as a whole, not to one colour.
    if (t == MATERIAL || t == IMBALANCE || t == INITIATIVE || t == TOTAL)
        os << " ----  ----"
           << " | "
           << " ----  ----";
    else
        os << scores[t][WHITE] << " | " << scores[t][BLACK];

    os << " | " << scores[t][WHITE] - scores[t][BLACK] << "\n";
    return os;
}

}  // namespace Trace

namespace {

using namespace Trace;

constexpr Score S(int mg, int eg) {
    return make_score(mg, eg);
}

// Driver.
constexpr Value LazyMargin = Value(1500);

// The search reads values from here on as mates and tablebase wins; an
// evaluation stays below them, whatever the material on the board.
constexpr Value EvaluationBound = Value(VALUE_MATE_IN_MAX_PLY - 1);

Value bounded(int64_t v) {
    return Value(std::clamp<int64_t>(v, -EvaluationBound, EvaluationBound));
}

// The two halves of a score in full ints. A packed half holds 16 bits, which
// the quadratic king danger passes with a crowd of attackers round a king;
// the driver therefore sums its terms in this form. Where the packed sum
// would fit, both forms hold the same numbers.
struct WideScore {
    int mg = 0;
    int eg = 0;

    WideScore() = default;
    WideScore(int m, int e) : mg(m), eg(e) {}
    explicit WideScore(Score s) : mg(mg_value(s)), eg(eg_value(s)) {}

    WideScore& operator+=(WideScore w) {
        mg += w.mg;
        eg += w.eg;
        return *this;
    }
    WideScore& operator+=(Score s) { return *this += WideScore(s); }

    // Packed for the trace, each half held at the nearest 16-bit value.
    Score saturated() const {
        return make_score(std::clamp(mg, int(INT16_MIN), int(INT16_MAX)),
                          std::clamp(eg, int(INT16_MIN), int(INT16_MAX)));
    }
};

inline WideScore operator-(WideScore a, WideScore b) {
    return {a.mg - b.mg, a.eg - b.eg};
}

// Attacks on the enemy king zone, by the attacking piece kind.
constexpr int ZoneAttackWeight[PIECE_TYPE_NB] = {0, 0, 78, 56, 45, 11, 0, 0};

// Safe checks, by the checking piece kind.
constexpr int QueenCheckWeight = 780;
constexpr int RookCheckWeight = 880;
constexpr int BishopCheckWeight = 435;
constexpr int KnightCheckWeight = 790;

// Mobility by piece kind (knight to queen) and the number of reachable squares.
constexpr Score MobilityTable[4][32] = {
    {S(-75, -76), S(-57, -54), S(-9, -28), S(-2, -10), S(6, 5), S(14, 12), S(22, 26), S(29, 29),
     S(36, 29)},
    {S(-48, -59), S(-20, -23), S(16, -3), S(26, 13), S(38, 24), S(51, 42), S(55, 54), S(63, 57),
     S(63, 65), S(68, 73), S(81, 78), S(81, 86), S(91, 88), S(98, 97)},
    {S(-58, -76), S(-27, -18), S(-15, 28), S(-10, 55), S(-5, 69), S(-2, 82), S(9, 112), S(16, 118),
     S(30, 132), S(29, 142), S(32, 155), S(38, 165), S(46, 166), S(48, 169), S(58, 171)},
    {S(-39, -36), S(-21, -15), S(3, 8),     S(3, 18),    S(14, 34),   S(22, 54),   S(28, 61),
     S(41, 73),   S(43, 79),   S(48, 92),   S(56, 94),   S(60, 104),  S(60, 113),  S(66, 120),
     S(67, 123),  S(70, 126),  S(71, 133),  S(73, 136),  S(79, 140),  S(88, 143),  S(88, 148),
     S(99, 166),  S(102, 170), S(102, 175), S(106, 184), S(109, 191), S(113, 206), S(116, 212)},
};

// Per square of distance from the own king, by piece kind.
constexpr Score KingDistancePenalty[PIECE_TYPE_NB] = {
    SCORE_ZERO, SCORE_ZERO, S(3, 5), S(4, 3), S(3, 0), S(1, -1), SCORE_ZERO, SCORE_ZERO};

// [bishop][supported by a pawn]
constexpr Score OutpostBonus[2][2] = {{S(22, 6), S(36, 12)}, {S(9, 2), S(15, 5)}};

// [the file also has no enemy pawn]
constexpr Score RookFileBonus[2] = {S(20, 7), S(45, 20)};

constexpr Score MinorShieldBonus = S(16, 0);
constexpr Score BishopColourPawnPenalty = S(8, 12);
constexpr Score BishopCentreBonus = S(22, 0);
constexpr Score CornerBishopPenalty = S(50, 50);
constexpr Score RookPawnRankBonus = S(8, 24);
constexpr Score ShutInRookPenalty = S(92, 0);
constexpr Score PinnedQueenPenalty = S(50, 10);

// King safety.
constexpr Score EmptyFlankPenalty = S(20, 80);
constexpr Score FlankAttackPenalty = S(7, 0);

// Threats, by the kind of the attacked piece.
constexpr Score MinorThreatBonus[PIECE_TYPE_NB] = {SCORE_ZERO, S(0, 31),   S(39, 42),  S(57, 44),
                                                   S(68, 112), S(47, 120), SCORE_ZERO, SCORE_ZERO};
constexpr Score RookThreatBonus[PIECE_TYPE_NB] = {SCORE_ZERO, S(0, 24),  S(38, 71),  S(38, 61),
                                                  S(0, 38),   S(36, 38), SCORE_ZERO, SCORE_ZERO};

// [the king attacks more than one weak piece]
constexpr Score KingThreatBonus[2] = {S(3, 65), S(9, 145)};

constexpr Score TargetRankBonus = S(16, 3);
constexpr Score SafePawnThreatBonus = S(175, 168);
constexpr Score UndefendedTargetBonus = S(52, 30);
constexpr Score UnopposedPawnBonus = S(5, 25);
constexpr Score PawnPushThreatBonus = S(47, 26);
constexpr Score KnightQueenThreatBonus = S(21, 11);
constexpr Score SliderQueenThreatBonus = S(42, 21);
constexpr Score GuardedPieceBonus = S(3, 1);

// Passed pawns, by relative rank and by file.
constexpr Score PassedRankBonus[RANK_NB] = {S(0, 0),   S(5, 7),     S(5, 13),    S(32, 42),
                                            S(70, 70), S(172, 170), S(217, 269), S(0, 0)};
constexpr int PassedWeight[RANK_NB] = {0, 0, 0, 2, 7, 12, 19, 0};
constexpr Score PassedFileBonus[FILE_NB] = {S(9, 10),    S(2, 10), S(1, -8), S(-20, -12),
                                            S(-20, -12), S(1, -8), S(2, 10), S(9, 10)};
constexpr Score PathControlPenalty = S(8, 1);

// Space.
constexpr Value SpaceMaterialMinimum = Value(12222);

constexpr Bitboard QueenSide = FileABB | FileBBB | FileCBB | FileDBB;
constexpr Bitboard KingSide = FileEBB | FileFBB | FileGBB | FileHBB;
constexpr Bitboard CentreFiles = FileCBB | FileDBB | FileEBB | FileFBB;
constexpr Bitboard Centre = (FileDBB | FileEBB) & (Rank4BB | Rank5BB);

// The flank whose pawns and attacks matter to a king, by the king's file.
constexpr Bitboard KingFlankFiles[FILE_NB] = {QueenSide,   QueenSide, QueenSide, CentreFiles,
                                              CentreFiles, KingSide,  KingSide,  KingSide};

// One evaluation of one position. The attack maps are filled on the way by
// the piece terms and read, complete, by every later term.
template <Tracing T>
class Evaluation {
  public:
    explicit Evaluation(const Position& p) : pos(p) {}
    Value value();

  private:
    template <Color Us>
    void setup_attack_maps();
    template <Color Us, PieceType Pt>
    Score eval_pieces();
    template <Color Us>
    WideScore eval_king() const;
    template <Color Us>
    Score eval_threats() const;
    template <Color Us>
    Score passed() const;
    template <Color Us>
    Score eval_space() const;
    Score eval_initiative(Value eg) const;
    ScaleFactor eval_scale_factor(Value eg) const;

    int king_proximity(Color c, Square s) const {
        return std::min(distance(pos.square<KING>(c), s), 5);
    }

    const Position& pos;
    Material::Entry* materialEntry = nullptr;
    Pawns::Entry* pawnEntry = nullptr;
    Bitboard mobilityZone[COLOR_NB];
    Score mobilityScore[COLOR_NB] = {SCORE_ZERO, SCORE_ZERO};
    Bitboard attackMap[COLOR_NB][PIECE_TYPE_NB];
    Bitboard doubleAttacks[COLOR_NB];
    Bitboard kingZone[COLOR_NB];
    int zoneAttackers[COLOR_NB];
    int zoneAttackWeight[COLOR_NB];
    int kingAdjacentHits[COLOR_NB];
};

// King and pawn attacks start the maps; the mobility zone leaves out the
// squares a piece gains little from: enemy pawn attacks, the own king and
// own pawns that are blocked or not yet advanced.
template <Tracing T>
template <Color Us>
void Evaluation<T>::setup_attack_maps() {
    constexpr Color Them = Us == WHITE ? BLACK : WHITE;
    constexpr Direction Up = Us == WHITE ? NORTH : SOUTH;
    constexpr Direction Down = Us == WHITE ? SOUTH : NORTH;
    constexpr Bitboard LowRanks = Us == WHITE ? Rank2BB | Rank3BB : Rank7BB | Rank6BB;

    const Square ksq = pos.square<KING>(Us);

    const Bitboard stuckPawns = pos.pieces(Us, PAWN) & (shift<Down>(pos.pieces()) | LowRanks);
    mobilityZone[Us] = ~(stuckPawns | ksq | pawnEntry->pawn_attacks(Them));

    attackMap[Us][KING] = pos.attacks_from<KING>(ksq);
    attackMap[Us][PAWN] = pawnEntry->pawn_attacks(Us);
    attackMap[Us][ALL_PIECES] = attackMap[Us][KING] | attackMap[Us][PAWN];
    doubleAttacks[Us] = attackMap[Us][KING] & attackMap[Us][PAWN];

    // King danger is worth computing only while the enemy keeps enough pieces
    // to mount an attack; the zone reaches one rank further from the back rank.
    if (pos.non_pawn_material(Them) >= RookValueMg + KnightValueMg) {
        kingZone[Us] = attackMap[Us][KING];
        if (relative_rank(Us, ksq) == RANK_1) kingZone[Us] |= shift<Up>(kingZone[Us]);

        zoneAttackers[Them] = popcount(attackMap[Us][KING] & pawnEntry->pawn_attacks(Them));
        zoneAttackWeight[Them] = kingAdjacentHits[Them] = 0;
    } else {
        kingZone[Us] = 0;
        zoneAttackers[Them] = zoneAttackWeight[Them] = kingAdjacentHits[Them] = 0;
    }
}

// Knights, bishops, rooks or queens of one colour: mobility, king-zone
// attacks and the placement terms of each kind. Extends the attack maps.
template <Tracing T>
template <Color Us, PieceType Pt>
Score Evaluation<T>::eval_pieces() {
    constexpr Color Them = Us == WHITE ? BLACK : WHITE;
    constexpr Bitboard OutpostRanks =
        Us == WHITE ? Rank4BB | Rank5BB | Rank6BB : Rank5BB | Rank4BB | Rank3BB;

    const Square ksq = pos.square<KING>(Us);
    Score score = SCORE_ZERO;

    attackMap[Us][Pt] = 0;

    const Square* pl = pos.squares<Pt>(Us);
    for (Square s = *pl; s != SQ_NONE; s = *++pl) {
        // Sliders see through queens, and rooks through each other: the
        // battery behind them counts as attacked.
        Bitboard b = Pt == BISHOP ? attacks_bb<BISHOP>(s, pos.pieces() ^ pos.pieces(QUEEN))
                     : Pt == ROOK ? attacks_bb<ROOK>(
                                        s, pos.pieces() ^ pos.pieces(QUEEN) ^ pos.pieces(Us, ROOK))
                                  : pos.attacks_from<Pt>(s);

        // A pinned piece moves only along its pin line.
        if (pos.blockers_for_king(Us) & s) b &= LineBB[ksq][s];

        doubleAttacks[Us] |= attackMap[Us][ALL_PIECES] & b;
        attackMap[Us][Pt] |= b;
        attackMap[Us][ALL_PIECES] |= b;

        if (b & kingZone[Them]) {
            zoneAttackers[Us]++;
            zoneAttackWeight[Us] += ZoneAttackWeight[Pt];
            kingAdjacentHits[Us] += popcount(b & attackMap[Them][KING]);
        }

        const int mob = popcount(b & mobilityZone[Us]);
        mobilityScore[Us] += MobilityTable[Pt - KNIGHT][mob];

        score -= KingDistancePenalty[Pt] * distance(s, ksq);

        if constexpr (Pt == BISHOP || Pt == KNIGHT) {
            // An outpost cannot be driven away by an enemy pawn, now or later.
            Bitboard outposts = OutpostRanks & ~pawnEntry->pawn_attacks_span(Them);
            if (outposts & s)
                score += OutpostBonus[Pt == BISHOP][bool(attackMap[Us][PAWN] & s)] * 2;
            else if ((outposts &= b & ~pos.pieces(Us)))
                score += OutpostBonus[Pt == BISHOP][bool(attackMap[Us][PAWN] & outposts)];

            // A minor piece sheltered behind a pawn.
            if (relative_rank(Us, s) < RANK_5 && (pos.pieces(PAWN) & (s + pawn_push(Us))))
                score += MinorShieldBonus;

            if constexpr (Pt == BISHOP) {
                // Own pawns on the bishop's colour restrict it.
                score -= BishopColourPawnPenalty * pawnEntry->pawns_on_same_color_squares(Us, s);

                // A long diagonal through the centre, past the pieces but not the pawns.
                if (more_than_one(Centre & (attacks_bb<BISHOP>(s, pos.pieces(PAWN)) | s)))
                    score += BishopCentreBonus;

                // A corner bishop shut in by its own pawn, a Chess960 set-up only.
                if (pos.is_chess960() &&
                    (s == relative_square(Us, SQ_A1) || s == relative_square(Us, SQ_H1))) {
                    const auto d = Direction(pawn_push(Us) + (file_of(s) == FILE_A ? EAST : WEST));
                    if (pos.piece_on(s + d) == make_piece(Us, PAWN))
                        score -= !pos.empty(s + d + pawn_push(Us)) ? CornerBishopPenalty * 4
                                 : pos.piece_on(s + d + d) == make_piece(Us, PAWN)
                                     ? CornerBishopPenalty * 2
                                     : CornerBishopPenalty;
                }
            }
        }

        if constexpr (Pt == ROOK) {
            // A rook deep in the enemy camp attacking pawns along its lines.
            if (relative_rank(Us, s) >= RANK_5)
                score +=
                    RookPawnRankBonus * popcount(pos.pieces(Them, PAWN) & PseudoAttacks[ROOK][s]);

            if (pawnEntry->semiopen_file(Us, file_of(s)))
                score += RookFileBonus[bool(pawnEntry->semiopen_file(Them, file_of(s)))];

            // A rook with little room, shut in on the wing by its uncastled
            // king; worse when castling can no longer free it.
            else if (mob <= 3) {
                const File kf = file_of(ksq);
                if ((kf < FILE_E) == (file_of(s) < kf))
                    score -=
                        (ShutInRookPenalty - make_score(22 * mob, 0)) * (1 + !pos.can_castle(Us));
            }
        }

        if constexpr (Pt == QUEEN) {
            // A queen that stands on a line with an enemy rook or bishop
            // behind a single piece can be pinned or hit by a discovery.
            Bitboard queenPinners;
            if (pos.slider_blockers(pos.pieces(Them, ROOK, BISHOP), s, queenPinners))
                score -= PinnedQueenPenalty;
        }
    }

    if constexpr (T == TRACE) Trace::add(Pt, Us, score);

    return score;
}

// Pawn shelter and storm, the danger of an attack on the king zone, and the
// enemy's grip on the king's flank.
template <Tracing T>
template <Color Us>
WideScore Evaluation<T>::eval_king() const {
    constexpr Color Them = Us == WHITE ? BLACK : WHITE;
    constexpr Bitboard Camp = Us == WHITE ? ~Bitboard(0) ^ Rank6BB ^ Rank7BB ^ Rank8BB
                                          : ~Bitboard(0) ^ Rank1BB ^ Rank2BB ^ Rank3BB;

    const Square ksq = pos.square<KING>(Us);

    Score score = pawnEntry->king_safety<Us>(pos, ksq);
    WideScore danger;

    // Enough attackers to be dangerous: fewer are needed the more queens Them has.
    if (zoneAttackers[Them] > 1 - pos.count<QUEEN>(Them)) {
        // Attacked squares that only the king or queen defends, or nothing.
        const Bitboard weak =
            attackMap[Them][ALL_PIECES] & ~doubleAttacks[Us] &
            (~attackMap[Us][ALL_PIECES] | attackMap[Us][KING] | attackMap[Us][QUEEN]);

        // Squares from which Them can check without being taken.
        Bitboard safe = ~pos.pieces(Them);
        safe &= ~attackMap[Us][ALL_PIECES] | (weak & doubleAttacks[Them]);

        int kingDanger = 0;
        Bitboard unsafeChecks = 0;

        // Check lines from the king, looking through the own queen.
        Bitboard rookLines = attacks_bb<ROOK>(ksq, pos.pieces() ^ pos.pieces(Us, QUEEN));
        Bitboard bishopLines = attacks_bb<BISHOP>(ksq, pos.pieces() ^ pos.pieces(Us, QUEEN));

        if ((rookLines | bishopLines) & attackMap[Them][QUEEN] & safe & ~attackMap[Us][QUEEN])
            kingDanger += QueenCheckWeight;

        rookLines &= attackMap[Them][ROOK];
        bishopLines &= attackMap[Them][BISHOP];

        if (rookLines & safe)
            kingDanger += RookCheckWeight;
        else
            unsafeChecks |= rookLines;

        if (bishopLines & safe)
            kingDanger += BishopCheckWeight;
        else
            unsafeChecks |= bishopLines;

        const Bitboard knightChecks = pos.attacks_from<KNIGHT>(ksq) & attackMap[Them][KNIGHT];
        if (knightChecks & safe)
            kingDanger += KnightCheckWeight;
        else
            unsafeChecks |= knightChecks;

        // An unsafe check still matters where Them's pieces could go.
        unsafeChecks &= mobilityZone[Them];
        const Bitboard pinned = pos.blockers_for_king(Us) & pos.pieces(Us);

        kingDanger += zoneAttackers[Them] * zoneAttackWeight[Them] + 102 * kingAdjacentHits[Them] +
                      191 * popcount(kingZone[Us] & weak) + 143 * popcount(pinned | unsafeChecks) -
                      848 * !pos.count<QUEEN>(Them) - 9 * mg_value(score) / 8 + 40;

        // Quadratic in the middle game, so that a real attack outweighs the rest.
        // The square is taken in 64 bits: many queens round a king pass an int.
        if (kingDanger > 0) {
            const int mobilityDanger = mg_value(mobilityScore[Them] - mobilityScore[Us]);
            kingDanger = std::max(0, kingDanger + mobilityDanger);
            danger = WideScore(int(int64_t(kingDanger) * kingDanger / 4096), kingDanger / 16);
        }
    }

    const Bitboard flank = KingFlankFiles[file_of(ksq)];

    // A king whose flank has no pawns at all is exposed whatever the attack.
    if (!(pos.pieces(PAWN) & flank)) score -= EmptyFlankPenalty;

    // Enemy attacks on the flank inside the own camp, twice for doubled ones
    // that no own pawn answers.
    const Bitboard flankAttacks = attackMap[Them][ALL_PIECES] & flank & Camp;
    const Bitboard flankDoubles = flankAttacks & doubleAttacks[Them] & ~attackMap[Us][PAWN];
    score -= FlankAttackPenalty * (popcount(flankAttacks) + popcount(flankDoubles));

    const WideScore result = WideScore(score) - danger;

    if constexpr (T == TRACE) Trace::add(KING, Us, result.saturated());

    return result;
}

// Attacks on Them's pieces and pawns, pawn pushes that would attack, queen
// threats next move, and own pieces that are defended.
template <Tracing T>
template <Color Us>
Score Evaluation<T>::eval_threats() const {
    constexpr Color Them = Us == WHITE ? BLACK : WHITE;
    constexpr Direction Up = Us == WHITE ? NORTH : SOUTH;
    constexpr Bitboard ThirdRank = Us == WHITE ? Rank3BB : Rank6BB;

    Score score = SCORE_ZERO;
    const Bitboard enemyPieces = pos.pieces(Them) ^ pos.pieces(Them, PAWN);

    // Pieces attacked by pawns that can safely make the capture.
    Bitboard weak = enemyPieces & attackMap[Us][PAWN];
    if (weak) {
        const Bitboard safePawns =
            pos.pieces(Us, PAWN) & (~attackMap[Them][ALL_PIECES] | attackMap[Us][ALL_PIECES]);
        score += SafePawnThreatBonus * popcount(pawn_attacks_bb<Us>(safePawns) & weak);
    }

    // Squares Them holds firmly: pawn-defended, or defended twice against a
    // single attack.
    const Bitboard stronglyProtected =
        attackMap[Them][PAWN] | (doubleAttacks[Them] & ~doubleAttacks[Us]);
    const Bitboard defended = enemyPieces & stronglyProtected;
    weak = pos.pieces(Them) & ~stronglyProtected & attackMap[Us][ALL_PIECES];

    if (defended | weak) {
        Bitboard b = (defended | weak) & (attackMap[Us][KNIGHT] | attackMap[Us][BISHOP]);
        while (b) {
            const Square s = pop_lsb(&b);
            const PieceType target = type_of(pos.piece_on(s));
            score += MinorThreatBonus[target];
            if (target != PAWN) score += TargetRankBonus * int(relative_rank(Them, s));
        }

        b = (pos.pieces(Them, QUEEN) | weak) & attackMap[Us][ROOK];
        while (b) {
            const Square s = pop_lsb(&b);
            const PieceType target = type_of(pos.piece_on(s));
            score += RookThreatBonus[target];
            if (target != PAWN) score += TargetRankBonus * int(relative_rank(Them, s));
        }

        score += UndefendedTargetBonus * popcount(weak & ~attackMap[Them][ALL_PIECES]);

        b = weak & attackMap[Us][KING];
        if (b) score += KingThreatBonus[more_than_one(b)];
    }

    // Isolated and backward pawns with an open file in front: rook targets.
    if (pos.pieces(Us, ROOK, QUEEN)) score += UnopposedPawnBonus * pawnEntry->weak_unopposed(Them);

    // Safe pawn pushes, single or double, that would attack an enemy unit.
    Bitboard pushes = shift<Up>(pos.pieces(Us, PAWN)) & ~pos.pieces();
    pushes |= shift<Up>(pushes & ThirdRank) & ~pos.pieces();
    pushes &= ~attackMap[Them][PAWN] & (attackMap[Us][ALL_PIECES] | ~attackMap[Them][ALL_PIECES]);
    const Bitboard pushTargets =
        pawn_attacks_bb<Us>(pushes) & pos.pieces(Them) & ~attackMap[Us][PAWN];
    score += PawnPushThreatBonus * popcount(pushTargets);

    // Squares from which a knight or slider would attack the lone enemy queen.
    if (pos.count<QUEEN>(Them) == 1) {
        const Square q = pos.square<QUEEN>(Them);
        const Bitboard safe = mobilityZone[Us] & ~stronglyProtected;

        const Bitboard knightSquares = attackMap[Us][KNIGHT] & pos.attacks_from<KNIGHT>(q);
        score += KnightQueenThreatBonus * popcount(knightSquares & safe);

        const Bitboard sliderSquares = (attackMap[Us][BISHOP] & pos.attacks_from<BISHOP>(q)) |
                                       (attackMap[Us][ROOK] & pos.attacks_from<ROOK>(q));
        score += SliderQueenThreatBonus * popcount(sliderSquares & safe & doubleAttacks[Us]);
    }

    const Bitboard ownPieces = pos.pieces(Us) ^ pos.pieces(Us, PAWN) ^ pos.pieces(Us, KING);
    score += GuardedPieceBonus * popcount(ownPieces & attackMap[Us][ALL_PIECES]);

    if constexpr (T == TRACE) Trace::add(THREAT, Us, score);

    return score;
}

// Passed pawns: by rank and file, by how near the kings stand to the square
// in front, and by how safe and how defended the path to promotion is.
template <Tracing T>
template <Color Us>
Score Evaluation<T>::passed() const {
    constexpr Color Them = Us == WHITE ? BLACK : WHITE;
    constexpr Direction Up = Us == WHITE ? NORTH : SOUTH;

    Score score = SCORE_ZERO;

    Bitboard passers = pawnEntry->passed_pawns(Us);
    while (passers) {
        const Square s = pop_lsb(&passers);

        ENGINE_CHECK(!(pos.pieces(Them, PAWN) & forward_file_bb(Us, s + Up)));

        const Bitboard path = forward_file_bb(Us, s);
        score -=
            PathControlPenalty * popcount(path & (attackMap[Them][ALL_PIECES] | pos.pieces(Them)));

        const int r = relative_rank(Us, s);
        const int w = PassedWeight[r];
        Score bonus = PassedRankBonus[r];

        // From the fifth rank on the race matters: the enemy king near the
        // square in front holds the pawn back, the own king helps it on.
        if (w) {
            const Square blockSq = s + Up;

            bonus += make_score(
                0, (king_proximity(Them, blockSq) * 5 - king_proximity(Us, blockSq) * 2) * w);

            if (r != RANK_7) bonus -= make_score(0, king_proximity(Us, blockSq + Up) * w);

            if (pos.empty(blockSq)) {
                // A rook or queen behind the pawn controls its whole path,
                // for whichever side owns it.
                Bitboard defendedPath = path;
                Bitboard unsafePath = path;
                const Bitboard behind =
                    forward_file_bb(Them, s) & pos.pieces(ROOK, QUEEN) & pos.attacks_from<ROOK>(s);

                if (!(pos.pieces(Us) & behind)) defendedPath &= attackMap[Us][ALL_PIECES];
                if (!(pos.pieces(Them) & behind))
                    unsafePath &= attackMap[Them][ALL_PIECES] | pos.pieces(Them);

                int k = !unsafePath ? 20 : !(unsafePath & blockSq) ? 9 : 0;
                if (defendedPath == path)
                    k += 6;
                else if (defendedPath & blockSq)
                    k += 4;

                bonus += make_score(k * w, k * w);
            } else if (pos.pieces(Us) & blockSq)
                bonus += make_score(w + r * 2, w + r * 2);
        }

        // Only a candidate, or a pawn behind another pawn: half the worth.
        if (!pos.pawn_passed(Us, s + Up) || (pos.pieces(PAWN) & path)) bonus = bonus / 2;

        score += bonus + PassedFileBonus[file_of(s)];
    }

    if constexpr (T == TRACE) Trace::add(PASSED, Us, score);

    return score;
}

// Safe room behind the own pawn chain in the centre, weighted by the number
// of pieces that could use it. Matters only while much material remains.
template <Tracing T>
template <Color Us>
Score Evaluation<T>::eval_space() const {
    constexpr Color Them = Us == WHITE ? BLACK : WHITE;
    constexpr Bitboard SpaceZone = Us == WHITE ? CentreFiles & (Rank2BB | Rank3BB | Rank4BB)
                                               : CentreFiles & (Rank7BB | Rank6BB | Rank5BB);

    if (pos.non_pawn_material() < SpaceMaterialMinimum) return SCORE_ZERO;

    const Bitboard safe = SpaceZone & ~pos.pieces(Us, PAWN) & ~attackMap[Them][PAWN] &
                          (attackMap[Us][ALL_PIECES] | ~attackMap[Them][ALL_PIECES]);

    // Each pawn and up to three squares behind it.
    Bitboard behind = pos.pieces(Us, PAWN);
    behind |= Us == WHITE ? behind >> 8 : behind << 8;
    behind |= Us == WHITE ? behind >> 16 : behind << 16;

    const int bonus = popcount(safe) + popcount(behind & safe);
    const int weight = popcount(pos.pieces(Us)) - 2 * pawnEntry->open_files();

    const Score score = make_score(bonus * weight * weight / 16, 0);

    if constexpr (T == TRACE) Trace::add(SPACE, Us, score);

    return score;
}

// The more complex the position (pawns, asymmetry, kings apart, play on both
// wings), the more the endgame advantage is worth; never so much as to
// change its sign.
template <Tracing T>
Score Evaluation<T>::eval_initiative(Value eg) const {
    const Square wk = pos.square<KING>(WHITE);
    const Square bk = pos.square<KING>(BLACK);
    const int outflanking = distance<File>(wk, bk) - distance<Rank>(wk, bk);
    const bool bothFlanks = (pos.pieces(PAWN) & QueenSide) && (pos.pieces(PAWN) & KingSide);

    const int complexity = 8 * (pawnEntry->pawn_asymmetry() + outflanking) +
                           12 * pos.count<PAWN>() + 16 * bothFlanks - 136;

    const int v = ((eg > 0) - (eg < 0)) * std::max(complexity, -std::abs(eg));

    if constexpr (T == TRACE) Trace::add(INITIATIVE, make_score(0, v));

    return make_score(0, v);
}

// The factor for the endgame half: the material entry's verdict, refined for
// opposite-coloured bishops and for a few pawns held by the defending king.
template <Tracing T>
ScaleFactor Evaluation<T>::eval_scale_factor(Value eg) const {
    const Color strongSide = eg > VALUE_DRAW ? WHITE : BLACK;
    int sf = materialEntry->scale_factor(pos, strongSide);

    if (sf == SCALE_FACTOR_NORMAL || sf == SCALE_FACTOR_ONEPAWN) {
        if (pos.opposite_bishops()) {
            if (pos.non_pawn_material(WHITE) == BishopValueMg &&
                pos.non_pawn_material(BLACK) == BishopValueMg)
                sf = more_than_one(pos.pieces(PAWN)) ? 31 : 9;
            else
                sf = 46;
        } else if (std::abs(eg) <= BishopValueEg && pos.count<PAWN>(strongSide) <= 2 &&
                   !pos.pawn_passed(~strongSide, pos.square<KING>(~strongSide)))
            sf = 37 + 7 * pos.count<PAWN>(strongSide);
    }

    return ScaleFactor(sf);
}

template <Tracing T>
Value Evaluation<T>::value() {
    ENGINE_CHECK(!pos.checkers());

    // Known endgames carry their own complete evaluation.
    materialEntry = Material::probe(pos);
    if (materialEntry->specialized_eval_exists()) return materialEntry->evaluate(pos);

    // Material, piece squares, imbalance and contempt, then the pawn structure:
    // all cached or incremental, so cheap.
    Score score = pos.psq_score() + materialEntry->imbalance() + Eval::Contempt.load();

    pawnEntry = Pawns::probe(pos);
    score += pawnEntry->pawn_score(WHITE) - pawnEntry->pawn_score(BLACK);

    // From here the halves are summed in full ints; each group of terms below
    // is small enough for a packed score of its own.
    WideScore total(score);

    // So lopsided already that the remaining terms cannot change the verdict.
    {
        const int v = (total.mg + total.eg) / 2;
        if (std::abs(v) > LazyMargin) return bounded(pos.side_to_move() == WHITE ? v : -v);
    }

    setup_attack_maps<WHITE>();
    setup_attack_maps<BLACK>();

    // The piece terms build the attack maps kind by kind, which is why the
    // colours alternate within each kind.
    total += eval_pieces<WHITE, KNIGHT>() - eval_pieces<BLACK, KNIGHT>() +
             eval_pieces<WHITE, BISHOP>() - eval_pieces<BLACK, BISHOP>() +
             eval_pieces<WHITE, ROOK>() - eval_pieces<BLACK, ROOK>() + eval_pieces<WHITE, QUEEN>() -
             eval_pieces<BLACK, QUEEN>();

    total += mobilityScore[WHITE] - mobilityScore[BLACK];

    // These read the complete maps.
    total += eval_king<WHITE>() - eval_king<BLACK>();
    total += eval_threats<WHITE>() - eval_threats<BLACK>();
    total += passed<WHITE>() - passed<BLACK>();
    total += eval_space<WHITE>() - eval_space<BLACK>();

    total += eval_initiative(Value(total.eg));

    // Blend the two phases; the scale factor applies to the endgame half only.
    const ScaleFactor sf = eval_scale_factor(Value(total.eg));
    const int phase = materialEntry->game_phase();
    const int64_t v = (int64_t(total.mg) * phase +
                       int64_t(total.eg) * (PHASE_MIDGAME - phase) * sf / SCALE_FACTOR_NORMAL) /
                      PHASE_MIDGAME;

    if constexpr (T == TRACE) {
        Trace::add(MATERIAL, pos.psq_score());
        Trace::add(IMBALANCE, materialEntry->imbalance());
        Trace::add(PAWN, pawnEntry->pawn_score(WHITE), pawnEntry->pawn_score(BLACK));
        Trace::add(MOBILITY, mobilityScore[WHITE], mobilityScore[BLACK]);
        Trace::add(TOTAL, total.saturated());
    }

    return bounded((pos.side_to_move() == WHITE ? v : -v) + Eval::TempoBonus);
}

}  // namespace

namespace Eval {

Value evaluate(const Position& pos) {
    return Evaluation<NO_TRACE>(pos).value();
}

std::string trace(const Position& pos) {
    using namespace Trace;

    std::memset(static_cast<void*>(Trace::scores), 0, sizeof(Trace::scores));

    // Contempt would colour the table; it stays off afterwards.
    Contempt = SCORE_ZERO;

    Value v = Evaluation<TRACE>(pos).value();
    v = pos.side_to_move() == WHITE ? v : -v;

    std::stringstream ss;
    ss << std::showpoint << std::noshowpos << std::fixed << std::setprecision(2)
       << "     Term    |    White    |    Black    |    Total   \n"
       << "             |   MG    EG  |   MG    EG  |   MG    EG \n"
       << " ------------+-------------+-------------+------------\n"
       << "    Material | " << Term(MATERIAL) << "   Imbalance | " << Term(IMBALANCE)
       << "  Initiative | " << Term(INITIATIVE) << "       Pawns | " << Term(PAWN)
       << "     Knights | " << Term(KNIGHT) << "     Bishops | " << Term(BISHOP)
       << "       Rooks | " << Term(ROOK) << "      Queens | " << Term(QUEEN) << "    Mobility | "
       << Term(MOBILITY) << " King safety | " << Term(KING) << "     Threats | " << Term(THREAT)
       << "      Passed | " << Term(PASSED) << "       Space | " << Term(SPACE)
       << " ------------+-------------+-------------+------------\n"
       << "       Total | " << Term(TOTAL);

    ss << "\nTotal evaluation: " << to_cp(v) << " (white side)\n";

    return ss.str();
}

}  // namespace Eval
