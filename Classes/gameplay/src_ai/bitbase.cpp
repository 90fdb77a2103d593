#include "bitbase.h"

#include <bitset>
#include <vector>

#include "bitboard.h"

namespace {

// Two sides to move, 24 pawn squares (files a-d, ranks 2-7), two king squares.
constexpr unsigned KpkIndexCount = 2 * 24 * 64 * 64;

std::bitset<KpkIndexCount> KpkWinBits;

// Results are bit flags so that the verdicts of all successors can be OR-ed.
enum KpkResult : unsigned {
    KPK_INVALID = 0,
    KPK_UNKNOWN = 1,
    KPK_DRAW = 2,
    KPK_WIN = 4,
};

KpkResult& operator|=(KpkResult& r, KpkResult v) {
    return r = KpkResult(r | v);
}

// Bits 0-5 White king, 6-11 Black king, 12 side to move, 13-14 pawn file,
// 15-17 six minus the pawn's rank (the seventh rank packs as 0).
unsigned kpk_index(Color us, Square bksq, Square wksq, Square psq) {
    return unsigned(wksq) | (unsigned(bksq) << 6) | (unsigned(us) << 12) |
           (unsigned(file_of(psq)) << 13) | (unsigned(RANK_7 - rank_of(psq)) << 15);
}

struct KpkEntry {
    explicit KpkEntry(unsigned idx);

    Color us;
    Square ksq[COLOR_NB];
    Square psq;
    KpkResult result;
};

// What can be told from the position alone, before looking at any move.
KpkEntry::KpkEntry(unsigned idx) {
    ksq[WHITE] = Square(idx & 0x3F);
    ksq[BLACK] = Square((idx >> 6) & 0x3F);
    us = Color((idx >> 12) & 0x01);
    psq = make_square(File((idx >> 13) & 0x03), Rank(RANK_7 - ((idx >> 15) & 0x07)));

    const Square queening = psq + NORTH;
    const Bitboard whiteKingReach = PseudoAttacks[KING][ksq[WHITE]];
    const Bitboard blackKingReach = PseudoAttacks[KING][ksq[BLACK]];

    // Touching kings, a king on the pawn, or Black in check with White to move.
    if (distance(ksq[WHITE], ksq[BLACK]) <= 1 || ksq[WHITE] == psq || ksq[BLACK] == psq ||
        (us == WHITE && (PawnAttacks[WHITE][psq] & ksq[BLACK])))
        result = KPK_INVALID;

    // The pawn promotes at once and the new queen cannot be taken.
    else if (us == WHITE && rank_of(psq) == RANK_7 && ksq[WHITE] != queening &&
             (distance(ksq[BLACK], queening) > 1 || (whiteKingReach & queening)))
        result = KPK_WIN;

    // Stalemate, or the Black king takes the undefended pawn.
    else if (us == BLACK && (!(blackKingReach & ~(whiteKingReach | PawnAttacks[WHITE][psq])) ||
                             (blackKingReach & psq & ~whiteKingReach)))
        result = KPK_DRAW;

    else
        result = KPK_UNKNOWN;
}

// One retrograde step: the mover reaches a good result if any move does, stays
// unknown while some move is unknown, and is otherwise lost to the bad result.
template <Color Us>
KpkResult resolve_kpk_entry(KpkEntry& e, const std::vector<KpkEntry>& db) {
    constexpr Color Them = Us == WHITE ? BLACK : WHITE;
    constexpr KpkResult Good = Us == WHITE ? KPK_WIN : KPK_DRAW;
    constexpr KpkResult Bad = Us == WHITE ? KPK_DRAW : KPK_WIN;
    const Square* ksq = e.ksq;
    const Square psq = e.psq;

    KpkResult r = KPK_INVALID;
    Bitboard b = PseudoAttacks[KING][ksq[Us]];

    // King moves; moves onto illegal squares reach invalid entries and add nothing.
    while (b) {
        const Square to = pop_lsb(&b);
        r |= Us == WHITE ? db[kpk_index(Them, ksq[Them], to, psq)].result
                         : db[kpk_index(Them, to, ksq[Them], psq)].result;
    }

    if (Us == WHITE) {
        if (rank_of(psq) < RANK_7) r |= db[kpk_index(Them, ksq[Them], ksq[Us], psq + NORTH)].result;

        if (rank_of(psq) == RANK_2 && psq + NORTH != ksq[Us] && psq + NORTH != ksq[Them])
            r |= db[kpk_index(Them, ksq[Them], ksq[Us], psq + NORTH + NORTH)].result;
    }

    e.result = (r & Good) ? Good : (r & KPK_UNKNOWN) ? KPK_UNKNOWN : Bad;
    return e.result;
}

}  // namespace

namespace Bitbases {

void init() {
    std::vector<KpkEntry> db;
    db.reserve(KpkIndexCount);
    for (unsigned idx = 0; idx < KpkIndexCount; ++idx) db.emplace_back(idx);

    // Passes run in index order and see results stored earlier in the same
    // pass; they stop at the fixed point, where no unknown entry can move.
    bool changed = true;
    while (changed) {
        changed = false;
        for (KpkEntry& e : db) {
            if (e.result != KPK_UNKNOWN) continue;
            const KpkResult r =
                e.us == WHITE ? resolve_kpk_entry<WHITE>(e, db) : resolve_kpk_entry<BLACK>(e, db);
            changed |= r != KPK_UNKNOWN;
        }
    }

    // Whatever is still unknown cannot be forced, so it counts as no win.
    for (unsigned idx = 0; idx < KpkIndexCount; ++idx) KpkWinBits[idx] = db[idx].result == KPK_WIN;
}

bool probe(Square wksq, Square wpsq, Square bksq, Color us) {
    ENGINE_CHECK(file_of(wpsq) <= FILE_D);
    return KpkWinBits[kpk_index(us, bksq, wksq, wpsq)];
}

}  // namespace Bitbases
