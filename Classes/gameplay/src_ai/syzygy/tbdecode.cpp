// Turning a position into its index in a table, and reading the value stored
// there out of the compressed blocks.
#include <algorithm>
#include <cstring>

#include "../bitboard.h"
#include "../position.h"
#include "tbtables.h"

namespace Tablebases {

namespace {

// The distance map used for Loss, Blessed loss, Draw, Cursed win, Win.
constexpr int DTZValueMapSlot[] = {1, 3, 0, 2, 0};

// Swaps file and rank, mirroring along the a1-h8 diagonal: b1 (1) becomes a2 (8).
Square flip_diagonal(Square s) {
    return Square(((s >> 3) | (s << 3)) & 63);
}

// Both the choice of the leading pawn and the sorting of the other lead pawns use this order; they
// must agree or the index is wrong.
bool pawnOrderLess(Square a, Square b) {
    return PawnSquareCode[a] < PawnSquareCode[b];
}

// A block read as a stream of big-endian words. Bytes past the end of the
// mapping read as zeros: the look-ahead of the last symbol of a file may
// reach there.
class BlockReader {
  public:
    BlockReader(const uint8_t* from, const uint8_t* end) : start(from), size(end - from) {}

    template <typename T>
    T next() {
        // The word starts zeroed and consumed advances even past the end, so later reads stay
        // aligned and yield zeros.
        uint8_t word[sizeof(T)] = {};
        for (size_t i = 0; i < sizeof(T); ++i, ++consumed)
            if (consumed < size) word[i] = start[consumed];
        return read_number<T, Endian::Big>(word);
    }

  private:
    const uint8_t* start;
    ptrdiff_t size;
    ptrdiff_t consumed = 0;
};

// The byte stored at index idx, or -1 when the data cannot hold it.
int decode_pairs_value(const PairsData& d, uint64_t idx) {
    // Every position shares one value here, kept in the field that otherwise holds the shortest
    // code length; there are no blocks to read.
    if (d.flags & SingleValueFlag) return d.minSymbolLength;

    // Each sample describes the middle of its span. With a span of 64, index 200 uses sample 3 and
    // shifts its offset by 8 - 32 = -24.
    const uint64_t k = idx / d.indexSpan;
    if (k >= uint64_t(d.sparseIndexCount)) return -1;

    const SparseIndexEntry& sample = d.sparseIndex[k];
    int64_t block = sample.block();
    int64_t offset = sample.offset();
    if (block >= d.blockLengthCount) return -1;
    offset += int64_t(idx % d.indexSpan) - int64_t(d.indexSpan / 2);

    auto length = [&](int64_t b) {
        return int64_t(read_number<uint16_t, Endian::Little>(d.blockLengths + 2 * b)) + 1;
    };
    // Moves to the block that holds the value: an offset of -24 becomes 76 in the previous block
    // if that one holds 100 values. The loop below does the same forwards.
    while (offset < 0) {
        if (--block < 0) return -1;
        offset += length(block);
    }
    while (true) {
        if (block >= d.blockLengthCount) return -1;
        if (offset < length(block)) break;
        offset -= length(block);
        ++block;
    }
    // The length table and the block data have separate bounds, and the block must lie within
    // both.
    if (block >= d.blockCount) return -1;

    if (uint64_t(block) * d.blockSize >= uint64_t(d.dataEnd - d.blocks)) return -1;
    BlockReader in(d.blocks + uint64_t(block) * d.blockSize, d.dataEnd);

    const int lengths = int(d.base64.size());
    auto lowest = [&](int len) {
        return read_number<Symbol, Endian::Little>(d.lowestSymbols + 2 * len);
    };

    auto buffer = in.next<uint64_t>();
    int bits = 64;
    Symbol sym;
    while (true) {
        // Here len counts from minSymbolLength. The codes are left-aligned in the buffer, so the
        // first length whose base is not above the buffer is the code's length.
        int len = 0;
        while (len < lengths - 1 && buffer < d.base64[size_t(len)]) ++len;
        // A damaged block can hold a code past the last symbol; the code is
        // checked at full width, before it is taken as a symbol.
        const uint64_t code =
            ((buffer - d.base64[size_t(len)]) >> (64 - len - d.minSymbolLength)) + lowest(len);
        if (code >= uint64_t(d.symbolCount)) return -1;
        sym = Symbol(code);
        // symbolLengths stores the count less one: a symbol with 3 stands for four values, so an
        // offset of 6 skips it and goes on with 2.
        if (offset < d.symbolLengths[size_t(sym)] + 1) break;
        offset -= d.symbolLengths[size_t(sym)] + 1;
        len += d.minSymbolLength;
        buffer <<= len;
        bits -= len;
        // New bits go directly below the unread ones: with 30 left, the next 32 are shifted by 2,
        // making 62.
        if (bits <= 32) {
            bits += 32;
            buffer |= uint64_t(in.next<uint32_t>()) << (64 - bits);
        }
    }

    // Each step down the pair tree reaches a symbol that expands to fewer
    // values: the parser has checked the lengths add up.
    while (d.symbolLengths[size_t(sym)]) {
        const SymbolPair& pair = d.symbolTree[sym];
        const Symbol left = pair.left();
        if (offset < d.symbolLengths[size_t(left)] + 1)
            sym = left;
        else {
            offset -= d.symbolLengths[size_t(left)] + 1;
            sym = pair.right();
        }
    }
    return d.symbolTree[sym].value();
}

// The stored 0 to 4 become WDLLoss to WDLWin.
int map_table_value(const WDLEntry&, File, int value, WDLScore) {
    return value - 2;
}

int map_table_value(const DTZEntry& e, File f, int value, WDLScore wdl) {
    const DTZFileSlot& slot = e.slot(f);
    const int flags = slot.pairs->flags;
    if (flags & MappedFlag) {
        const int map = DTZValueMapSlot[wdl + 2];
        if (value >= slot.valueMapLength[map]) return -1;
        value = e.value_map()[slot.valueMapIndex[map] + value];
    }
    // Without the matching plies flag a win or loss is stored in full moves and is doubled; cursed
    // and blessed results always are. A stored 7 becomes 15, or 8 if it was in plies.
    if ((wdl == WDLWin && !(flags & WinPliesFlag)) ||
        (wdl == WDLLoss && !(flags & LossPliesFlag)) || wdl == WDLCursedWin ||
        wdl == WDLBlessedLoss)
        value *= 2;
    return value + 1;
}

// A distance table holds one side to move. With equal material and no pawns encode has already
// turned the board so that stm is 0, and either side can use it.
bool dtz_side_matches(const DTZEntry& e, int stm, File f) {
    return (e.slot(f).pairs->flags & StmFlag) == stm || (e.key == e.key2 && !e.hasPawns);
}

bool dtz_side_matches(const WDLEntry&, int, File) {
    return true;
}

PairsData& slot_of(WDLEntry& e, int stm, File f) {
    return *e.pairs(f, stm);
}

PairsData& slot_of(DTZEntry& e, int, File f) {
    return *e.pairs(f, 0);
}

// Where a position lands in a table: its side's decoding data and its index.
struct TableIndex {
    PairsData* d = nullptr;
    File file = FILE_A;
    uint64_t index = 0;
    bool otherSide = false;  // a distance table that stores the other side
};

// Turns the board to the table's point of view, orders the pieces as the table does, then numbers
// the leading group and each later group and combines these into one index.
template <typename Entry>
TableIndex encode(const Position& pos, Entry& e) {
    TableIndex out;
    Square squares[TBMaxPieces];
    Piece pieces[TBMaxPieces];
    int size = 0;
    int leadCount = 0;
    Bitboard leadPawns = 0;

    // The table is stored with its own colours, so the position may need turning: ^ 8 swaps a
    // piece's colour and ^ 56 mirrors the ranks, taking a2 (8) to a7 (48).
    const bool symmetricBlackToMove = e.key == e.key2 && pos.side_to_move() == BLACK;
    const bool blackStronger = pos.material_key() != e.key;
    const int flipColour = (symmetricBlackToMove || blackStronger) * 8;
    const int flipSquares = (symmetricBlackToMove || blackStronger) * 56;
    const int stm = (symmetricBlackToMove || blackStronger) ^ int(pos.side_to_move());

    if (e.hasPawns) {
        // pieceOrder is in the table's colours; flipping it back gives the pawns to look up on the
        // real board.
        const auto lead = Piece(e.pairs(0, 0)->pieceOrder[0] ^ flipColour);
        leadPawns = pos.pieces(color_of(lead), PAWN);
        for (Bitboard b = leadPawns; b;) {
            squares[size] = Square(pop_lsb(&b) ^ flipSquares);
            pieces[size++] = Piece(lead ^ flipColour);
        }
        leadCount = size;
        // The leading pawn must be at the front: its file, folded onto a to d, selects the
        // decoding data.
        std::swap(squares[0], *std::max_element(squares, squares + leadCount, pawnOrderLess));
        out.file = file_of(squares[0]);
        if (out.file > FILE_D) out.file = file_of(Square(squares[0] ^ 7));
    }

    out.d = &slot_of(e, stm, out.file);
    // Returns with the index still 0, so callers must test otherSide before using it.
    if (!dtz_side_matches(e, stm, out.file)) {
        out.otherSide = true;
        return out;
    }

    for (Bitboard b = pos.pieces() ^ leadPawns; b;) {
        const Square s = pop_lsb(&b);
        squares[size] = Square(s ^ flipSquares);
        pieces[size++] = Piece(pos.piece_on(s) ^ flipColour);
    }

    const PairsData& d = *out.d;
    // Arranges the pieces in the table's order, squares moving along with them; the lead pawns are
    // already in place.
    for (int i = leadCount; i < size; ++i)
        for (int j = i; j < size; ++j)
            if (d.pieceOrder[i] == pieces[j]) {
                std::swap(pieces[i], pieces[j]);
                std::swap(squares[i], squares[j]);
                break;
            }

    if (file_of(squares[0]) > FILE_D)
        for (int i = 0; i < size; ++i) squares[i] = Square(squares[i] ^ 7);

    uint64_t idx;
    if (e.hasPawns) {
        idx = uint64_t(LeadPawnIndexBase[leadCount][squares[0]]);
        std::sort(squares + 1, squares + leadCount, pawnOrderLess);
        for (int i = 1; i < leadCount; ++i)
            idx += uint64_t(Binomial[i][PawnSquareCode[squares[i]]]);
    } else {
        // Only pawnless tables may be mirrored by rank or diagonal, because pawns move in one
        // direction.
        if (rank_of(squares[0]) > RANK_4)
            for (int i = 0; i < size; ++i) squares[i] = Square(squares[i] ^ 56);

        // The first leading piece off the diagonal decides. Those before it lie on the diagonal,
        // where the flip changes nothing, so flipping starts at i.
        for (int i = 0; i < d.groupLength[0]; ++i) {
            if (!diagonalOffset(squares[i])) continue;
            if (diagonalOffset(squares[i]) > 0)
                for (int j = i; j < size; ++j) squares[j] = flip_diagonal(squares[j]);
            break;
        }

        const int s0 = squares[0], s1 = squares[1], s2 = squares[2];
        const int r0 = rank_of(squares[0]), r1 = rank_of(squares[1]), r2 = rank_of(squares[2]);
        if (e.hasUniquePieces) {
            // Squares already taken are left out of the numbering: with s0 = 5, s1 = 9 and s2 =
            // 20, the second piece counts as 8 and the third as 18.
            const int adj1 = s1 > s0;
            const int adj2 = (s2 > s0) + (s2 > s1);
            // Off the diagonal the first piece has 6 triangle squares; on it,
            // the first piece off the diagonal has the 28 squares below it.
            if (diagonalOffset(squares[0]))
                idx = uint64_t((TriangleCode[s0] * 63 + (s1 - adj1)) * 62 + s2 - adj2);
            else if (diagonalOffset(squares[1]))
                idx = uint64_t(6 * 63 * 62 + r0 * 28 * 62 + BelowDiagonalCode[s1] * 62 + s2 - adj2);
            else if (diagonalOffset(squares[2]))
                idx = uint64_t(6 * 63 * 62 + 4 * 28 * 62 + r0 * 7 * 28 + (r1 - adj1) * 28 +
                               BelowDiagonalCode[s2]);
            else
                idx = uint64_t(6 * 63 * 62 + 4 * 28 * 62 + 4 * 7 * 28 + r0 * 7 * 6 +
                               (r1 - adj1) * 6 + r2 - adj2);
        } else
            idx = uint64_t(KingPairCode[TriangleCode[s0]][s1]);
    }

    // Each group's number is scaled by its groupIndex and added, so the groups together form a
    // single index.
    idx *= d.groupIndex[0];
    Square* groupSq = squares + d.groupLength[0];
    bool remainingPawns = e.hasPawns && e.pawnTable.pawnCount[1];
    for (int next = 1; d.groupLength[next]; ++next) {
        // Like pieces are interchangeable; sorting gives every arrangement of them the same
        // number.
        std::sort(groupSq, groupSq + d.groupLength[next]);
        uint64_t n = 0;
        for (int i = 0; i < d.groupLength[next]; ++i) {
            const int adjust =
                int(std::count_if(squares, groupSq, [&](Square s) { return s < groupSq[i]; }));
            // Squares taken by earlier groups are skipped, and remaining pawns also lose the 8
            // squares of the first rank, where none can stand. With one earlier piece on 5,
            // squares 10 and 20 use Binomial[1][9] and Binomial[2][19].
            n += uint64_t(Binomial[i + 1][groupSq[i] - adjust - 8 * remainingPawns]);
        }
        remainingPawns = false;
        idx += n * d.groupIndex[next];
        groupSq += d.groupLength[next];
    }

    out.index = idx;
    return out;
}

}  // namespace

template <typename Entry>
int do_probe_table(const Position& pos, Entry& e, WDLScore wdl, ProbeState* state) {
    const TableIndex at = encode(pos, e);
    if (at.otherSide) {
        *state = CHANGE_STM;
        return 0;
    }
    const int value = decode_pairs_value(*at.d, at.index);
    const int result = value < 0 ? -1 : map_table_value(e, at.file, value, wdl);
    // The raw value is tested as well, since a negative result is a valid loss in an outcome table
    // but an error in a distance table.
    if (value < 0 || (Entry::kind == TBKind::DTZ && result < 0) ||
        (Entry::kind == TBKind::WDL && result > WDLWin)) {
        *state = FAIL;
        return 0;
    }
    return result;
}

// The template's body is in this source file, so both versions are instantiated here for callers
// elsewhere.
template int do_probe_table<WDLEntry>(const Position&, WDLEntry&, WDLScore, ProbeState*);
template int do_probe_table<DTZEntry>(const Position&, DTZEntry&, WDLScore, ProbeState*);

// Stops before decoding; on false neither output is written.
bool wdl_index(const Position& pos, uint64_t* index, uint64_t* tableSize) {
    WDLEntry* e = find_wdl(pos.material_key());
    if (!e || !map_table_file(*e, pos)) return false;
    const TableIndex at = encode(pos, *e);
    *index = at.index;
    *tableSize = at.d->table_size();
    return true;
}

}  // namespace Tablebases
