/*
 * Fills the lookup tables that bitboard.h declares and its inline helpers read. Bitboards::init
 * builds them in order of dependency: bit counts and square masks, then distances, then step
 * attacks, then the slider tables, and last the lines between squares, which are derived from
 * slider attacks. init_magics supports it by trying random multipliers against attack sets found
 * by walking rays. The tables rely on static storage starting at zero, since many entries are only
 * OR-ed into or never written.
 */
#include "bitboard.h"

#include <algorithm>

#include "prng.h"

uint8_t PopCnt16[1 << 16];
int SquareDistance[SQUARE_NB][SQUARE_NB];

Bitboard SquareBB[SQUARE_NB];
Bitboard FileBB[FILE_NB];
Bitboard RankBB[RANK_NB];
Bitboard AdjacentFilesBB[FILE_NB];
Bitboard ForwardRanksBB[COLOR_NB][RANK_NB];
Bitboard BetweenBB[SQUARE_NB][SQUARE_NB];
Bitboard LineBB[SQUARE_NB][SQUARE_NB];
Bitboard DistanceRingBB[SQUARE_NB][8];
Bitboard ForwardFileBB[COLOR_NB][SQUARE_NB];
Bitboard PassedPawnMask[COLOR_NB][SQUARE_NB];
Bitboard PawnAttackSpan[COLOR_NB][SQUARE_NB];
Bitboard PseudoAttacks[PIECE_TYPE_NB][SQUARE_NB];
Bitboard PawnAttacks[COLOR_NB][SQUARE_NB];

Magic RookMagics[SQUARE_NB];
Magic BishopMagics[SQUARE_NB];

namespace {

Bitboard RookAttackTable[0x19000];   // 102,400 entries over all squares
Bitboard BishopAttackTable[0x1480];  // 5,248 entries over all squares

// Bits of a 16-bit number: pairs, nibbles, bytes, then the two bytes summed.
unsigned popcount16(unsigned u) {
    // Each pair of bits becomes its own count: 11 turns into 3 - 1 = 2.
    u -= (u >> 1) & 0x5555U;
    u = ((u >> 2) & 0x3333U) + (u & 0x3333U);
    u = ((u >> 4) + u) & 0x0F0FU;
    // Only the low byte of the result is the count. For 0xFFFF, u is 0x0808 here and the result is
    // 0x810, whose low byte 0x10 is 16.
    return (u * 0x0101U) >> 8;
}

// Ray walking, used only to build the magic tables.
Bitboard sliding_attack(const Direction directions[], Square sq, Bitboard occupied) {
    // Reads SquareDistance, which must be filled by then. A step that wraps round the edge ends
    // the ray: h1 plus EAST is a2, at distance 7 instead of 1.
    Bitboard attack = 0;
    for (int i = 0; i < 4; ++i)
        for (Square s = sq + directions[i]; is_ok(s) && distance(s, s - directions[i]) == 1;
             s += directions[i]) {
            attack |= s;
            // The blocker's own square is already in the set, so a capture on it counts as an
            // attack.
            if (occupied & s) break;
        }
    return attack;
}

// Finds for every square a multiplier that maps each relevant occupancy to a
// slot holding its attack set, sharing slots only between equal sets. The
// generator's seeds per rank are fixed, so the search ends the same way on
// every run.
void init_magics(Bitboard table[], Magic magics[], const Direction directions[]) {
    constexpr int seeds[RANK_NB] = {8977, 44560, 54343, 38998, 5731, 95205, 104912, 17020};

    static Bitboard occupancy[4096], reference[4096];
    static int epoch[4096];
    // Rooks and bishops share these scratch arrays while `attempt` restarts at 0 on each call, so
    // old marks must be wiped.
    std::fill(std::begin(epoch), std::end(epoch), 0);
    int attempt = 0;
    int size = 0;

    for (Square s = SQ_A1; s <= SQ_H8; ++s) {
        // A piece on the last square of a ray blocks nothing beyond it, so edge squares are left
        // out unless the slider stands on that edge itself. A rook on a1 keeps 6 + 6 = 12 relevant
        // squares, which gives 4096 subsets, the length of the scratch arrays.
        const Bitboard edges =
            ((Rank1BB | Rank8BB) & ~rank_bb(s)) | ((FileABB | FileHBB) & ~file_bb(s));

        Magic& m = magics[s];
        m.mask = sliding_attack(directions, s, 0) & ~edges;
        m.shift = unsigned(32 - popcount(m.mask));
        // `size` still holds the previous square's subset count here, so the slices lie end to end
        // in the shared table.
        m.attacks = s == SQ_A1 ? table : magics[s - 1].attacks + size;

        // Every subset of the mask, by the carry-rippler trick.
        Bitboard b = 0;
        size = 0;
        do {
            occupancy[size] = b;
            reference[size] = sliding_attack(directions, s, b);
            ++size;
            b = (b - m.mask) & m.mask;
        } while (b);

        PRNG rng{uint64_t(seeds[rank_of(s)])};

        for (int i = 0; i < size;) {
            // Starting from zero forces at least one draw. Candidates that put fewer than six bits
            // into the top byte of the product are dropped before the costly full test.
            for (m.magic = 0; popcount((m.magic * m.mask) >> 56) < 6;)
                m.magic = rng.sparse_rand<Bitboard>();

            for (++attempt, i = 0; i < size; ++i) {
                const unsigned idx = m.index(occupancy[i]);
                // A slot last written in an earlier attempt counts as empty, which saves clearing
                // the table for each new multiplier. On a clash the break leaves i below size, and
                // the outer loop draws again.
                if (epoch[idx] < attempt) {
                    epoch[idx] = attempt;
                    m.attacks[idx] = reference[i];
                } else if (m.attacks[idx] != reference[i])
                    break;
            }
        }
    }
}

}  // namespace

std::string Bitboards::pretty(Bitboard b) {
    std::string s = "+---+---+---+---+---+---+---+---+\n";
    for (Rank r = RANK_8; r >= RANK_1; --r) {
        for (File f = FILE_A; f <= FILE_H; ++f) s += b & make_square(f, r) ? "| X " : "|   ";
        s += "|\n+---+---+---+---+---+---+---+---+\n";
    }
    return s;
}

void Bitboards::init() {
    // The cast keeps the low byte, the only part of popcount16's result that is the count.
    for (unsigned i = 0; i < (1 << 16); ++i) PopCnt16[i] = uint8_t(popcount16(i));

    for (Square s = SQ_A1; s <= SQ_H8; ++s) SquareBB[s] = Bitboard(1) << s;

    for (File f = FILE_A; f <= FILE_H; ++f) FileBB[f] = FileABB << f;
    for (Rank r = RANK_1; r <= RANK_8; ++r) RankBB[r] = Rank1BB << (8 * r);
    for (File f = FILE_A; f <= FILE_H; ++f)
        AdjacentFilesBB[f] = (f > FILE_A ? FileBB[f - 1] : 0) | (f < FILE_H ? FileBB[f + 1] : 0);

    // Black's entry for the next rank gathers all ranks below it, and White's is the complement.
    // For RANK_2, Black's RANK_3 entry becomes ranks 1 and 2, and White's RANK_2 entry ranks 3 to
    // 8. Black's first and White's last entry stay zero.
    for (Rank r = RANK_1; r < RANK_8; ++r)
        ForwardRanksBB[WHITE][r] =
            ~(ForwardRanksBB[BLACK][r + 1] = ForwardRanksBB[BLACK][r] | RankBB[r]);

    for (Color c = WHITE; c <= BLACK; ++c)
        for (Square s = SQ_A1; s <= SQ_H8; ++s) {
            ForwardFileBB[c][s] = ForwardRanksBB[c][rank_of(s)] & FileBB[file_of(s)];
            PawnAttackSpan[c][s] = ForwardRanksBB[c][rank_of(s)] & AdjacentFilesBB[file_of(s)];
            // For a white pawn on e4 this is files d, e and f on ranks 5 to 8, 12 squares.
            PassedPawnMask[c][s] = ForwardFileBB[c][s] | PawnAttackSpan[c][s];
        }

    for (Square s1 = SQ_A1; s1 <= SQ_H8; ++s1)
        for (Square s2 = SQ_A1; s2 <= SQ_H8; ++s2)
            if (s1 != s2) {
                // The larger of file and rank distance, that is, king steps: a1 to c2 is 2, so c2
                // goes into ring index 1 of a1.
                SquareDistance[s1][s2] = std::max(distance<File>(s1, s2), distance<Rank>(s1, s2));
                DistanceRingBB[s1][SquareDistance[s1][s2] - 1] |= s2;
            }

    // Step attacks: the white pass adds the positive steps, the black pass the
    // negative ones, so knights and kings end up with all eight directions.
    constexpr int steps[][5] = {{}, {7, 9}, {6, 10, 15, 17}, {}, {}, {}, {1, 7, 8, 9}};
    for (Color c = WHITE; c <= BLACK; ++c)
        for (PieceType pt : {PAWN, KNIGHT, KING})
            for (Square s = SQ_A1; s <= SQ_H8; ++s)
                for (int i = 0; steps[pt][i]; ++i) {
                    const Square to = s + Direction(c == WHITE ? steps[pt][i] : -steps[pt][i]);
                    // A real step covers at most two files or ranks, so a larger distance means it
                    // wrapped: h1 plus 9 is a3, at distance 7. is_ok comes first because distance
                    // indexes a table.
                    if (is_ok(to) && distance(s, to) < 3) {
                        if (pt == PAWN)
                            PawnAttacks[c][s] |= to;
                        else
                            PseudoAttacks[pt][s] |= to;
                    }
                }

    constexpr Direction RookDirections[] = {NORTH, EAST, SOUTH, WEST};
    constexpr Direction BishopDirections[] = {NORTH_EAST, SOUTH_EAST, SOUTH_WEST, NORTH_WEST};
    // Needs PopCnt16 and SquareDistance, both filled above.
    init_magics(RookAttackTable, RookMagics, RookDirections);
    init_magics(BishopAttackTable, BishopMagics, BishopDirections);

    for (Square s1 = SQ_A1; s1 <= SQ_H8; ++s1) {
        PseudoAttacks[QUEEN][s1] = PseudoAttacks[BISHOP][s1] = attacks_bb<BISHOP>(s1, 0);
        PseudoAttacks[QUEEN][s1] |= PseudoAttacks[ROOK][s1] = attacks_bb<ROOK>(s1, 0);

        for (PieceType pt : {BISHOP, ROOK})
            for (Square s2 = SQ_A1; s2 <= SQ_H8; ++s2) {
                // Pairs that share no rank, file or diagonal keep empty entries in both tables.
                if (!(PseudoAttacks[pt][s1] & s2)) continue;
                // The two empty-board attack sets meet on the rest of the shared line, edge to
                // edge; neither contains its own square, so both ends are added.
                LineBB[s1][s2] =
                    (attacks_bb(pt, s1, 0) & attacks_bb(pt, s2, 0)) | SquareBB[s1] | SquareBB[s2];
                // With each end blocking the other's ray, only the squares strictly between
                // remain: b2 and c3 for a1 and d4, none for neighbours.
                BetweenBB[s1][s2] =
                    attacks_bb(pt, s1, SquareBB[s2]) & attacks_bb(pt, s2, SquareBB[s1]);
            }
    }
}
