// Reading a table file's header: the piece orders, the group layout, the
// decoding sizes and code tree of each side, and the regions that hold the
// blocks, every read checked against the bounds of the mapping.

#include <cstring>
#include <memory>

#include "../bitboard.h"
#include "tbtables.h"

namespace Tablebases {
namespace {

// The flags of a file's first byte.
constexpr uint8_t Split = 1;  // a WDL file holds both sides to move
constexpr uint8_t HasPawns = 2;

// Reads the header of a mapped file, refusing every read and every region
// that would leave the mapping. Once a read has failed, all later ones fail.
class HeaderReader {
  public:
    HeaderReader(const uint8_t* fileStart, const uint8_t* data, const uint8_t* fileEnd)
        : begin(fileStart), cur(data), end(fileEnd) {}

    bool ok() const { return good; }
    const uint8_t* here() const { return cur; }

    uint8_t u8() {
        if (!need(1)) return 0;
        return *cur++;
    }
    uint16_t u16() {
        if (!need(2)) return 0;
        const auto v = read_number<uint16_t, Endian::Little>(cur);
        cur += 2;
        return v;
    }
    uint32_t u32() {
        if (!need(4)) return 0;
        const auto v = read_number<uint32_t, Endian::Little>(cur);
        cur += 4;
        return v;
    }
    // A region that must lie wholly inside the file.
    const uint8_t* region(uint64_t bytes) {
        if (!need(bytes)) return nullptr;
        const uint8_t* r = cur;
        cur += bytes;
        return r;
    }
    // Compressed blocks: the last of them may reach past the end of the file,
    // whose missing bytes read as zeros; the region itself must start inside.
    const uint8_t* block_region(uint64_t bytes) {
        if (!good || cur > end) return fail();
        const uint8_t* r = cur;
        if (bytes > uint64_t(1) << 40) return fail();
        cur = uint64_t(end - cur) >= bytes ? cur + bytes : end + 1;
        return r;
    }
    void align(uintptr_t to) {
        const auto offset = uintptr_t(cur - begin);
        const uintptr_t padded = (offset + to - 1) / to * to;
        if (!need(padded - offset)) return;
        cur = begin + padded;
    }
    const uint8_t* fail() {
        good = false;
        return nullptr;
    }

  private:
    bool need(uint64_t bytes) {
        if (!good || cur > end || uint64_t(end - cur) < bytes) {
            good = false;
            return false;
        }
        return true;
    }

    const uint8_t* begin;
    const uint8_t* cur;
    const uint8_t* end;
    bool good = true;
};

// Groups the encoding order into runs and computes each group's multiplier.
// False when the order numbers do not describe every group once.
template <typename Entry>
bool set_group_layout(const Entry& e, PairsData& d, int o0, int o1, File f) {
    const bool bothPawns = e.hasPawns && e.pawnTable.pawnCount[1];
    int forced = e.hasPawns ? 0 : e.hasUniquePieces ? 3 : 2;
    int groups = 0;
    d.groupLength[0] = 1;
    for (int i = 1; i < e.pieceCount; ++i)
        if (--forced > 0 || d.pieceOrder[i] == d.pieceOrder[i - 1])
            ++d.groupLength[groups];
        else
            d.groupLength[++groups] = 1;
    d.groupLength[++groups] = 0;

    if (bothPawns && groups < 2) return false;

    uint64_t idx = 1;
    int next = bothPawns ? 2 : 1;
    int free = 64 - d.groupLength[0] - (bothPawns ? d.groupLength[1] : 0);
    bool placed[TBMaxPieces] = {};
    for (int k = 0; next < groups || k == o0 || k == o1; ++k) {
        if (k >= TBMaxPieces) return false;
        if (k == o0) {
            d.groupIndex[0] = idx;
            placed[0] = true;
            if (e.hasPawns) {
                if (d.groupLength[0] > 4) return false;
                idx *= uint64_t(LeadPawnGroupSize[d.groupLength[0]][f]);
            } else
                idx *= e.hasUniquePieces ? 31332 : 462;
        } else if (k == o1) {
            if (!bothPawns) return false;
            d.groupIndex[1] = idx;
            placed[1] = true;
            if (d.groupLength[1] > 5) return false;
            idx *= uint64_t(Binomial[d.groupLength[1]][48 - d.groupLength[0]]);
        } else {
            if (d.groupLength[next] > 5 || free < d.groupLength[next]) return false;
            d.groupIndex[next] = idx;
            placed[next] = true;
            idx *= uint64_t(Binomial[d.groupLength[next]][free]);
            free -= d.groupLength[next];
            ++next;
        }
    }
    for (int g = 0; g < groups; ++g)
        if (!placed[g]) return false;
    d.groupIndex[groups] = idx;
    return idx > 0;
}

// Lengths of the values each symbol expands to, minus 1, walking the pair tree
// without recursion. A reference outside the tree, a cycle or an expansion
// longer than 256 values makes the tree invalid.
bool set_symbol_lengths(PairsData& d) {
    enum : uint8_t { Unseen, Open, Done };
    std::vector<uint8_t> mark(size_t(d.symbolCount), Unseen);
    std::vector<int> stack;
    d.symbolLengths.assign(size_t(d.symbolCount), 0);

    for (int root = 0; root < d.symbolCount; ++root) {
        if (mark[size_t(root)] == Done) continue;
        stack.push_back(root);
        while (!stack.empty()) {
            const int s = stack.back();
            const SymbolPair& pair = d.symbolTree[s];
            if (pair.is_leaf()) {
                mark[size_t(s)] = Done;
                stack.pop_back();
                continue;
            }
            const int l = pair.left(), r = pair.right();
            if (l >= d.symbolCount || r >= d.symbolCount) return false;
            mark[size_t(s)] = Open;
            if (mark[size_t(l)] != Done) {
                if (mark[size_t(l)] == Open) return false;
                stack.push_back(l);
                continue;
            }
            if (mark[size_t(r)] != Done) {
                if (mark[size_t(r)] == Open) return false;
                stack.push_back(r);
                continue;
            }
            const int len = d.symbolLengths[size_t(l)] + d.symbolLengths[size_t(r)] + 1;
            if (len > 255) return false;
            d.symbolLengths[size_t(s)] = uint8_t(len);
            mark[size_t(s)] = Done;
            stack.pop_back();
        }
    }
    return true;
}

// The decoding header of one side: sizes, canonical code bases and the pair
// tree. The 64-bit bit reader keeps more than 32 bits in hand, so codes of up
// to 32 bits are decodable.
void set_sizes(PairsData& d, HeaderReader& in) {
    d.flags = in.u8();
    if (d.flags & SingleValueFlag) {
        d.blockCount = d.blockLengthCount = d.sparseIndexCount = 0;
        d.indexSpan = 0;
        d.minSymbolLength = in.u8();
        return;
    }

    const uint64_t tableSize = d.table_size();
    const int blockSizeBits = in.u8();
    const int indexSpanBits = in.u8();
    const int padding = in.u8();
    const uint32_t blockCount = in.u32();
    d.maxSymbolLength = in.u8();
    d.minSymbolLength = in.u8();
    if (!in.ok()) return;

    if (blockSizeBits > 30 || indexSpanBits > 30 || blockCount > (1u << 30) ||
        d.minSymbolLength < 1 || d.maxSymbolLength > 32 || d.maxSymbolLength < d.minSymbolLength) {
        in.fail();
        return;
    }
    d.blockSize = 1u << blockSizeBits;
    d.indexSpan = 1u << indexSpanBits;
    const uint64_t sparseCount = (tableSize + d.indexSpan - 1) / d.indexSpan;
    if (sparseCount > (1u << 30)) {
        in.fail();
        return;
    }
    d.sparseIndexCount = int(sparseCount);
    d.blockCount = int(blockCount);
    d.blockLengthCount = d.blockCount + padding;

    const int lengths = d.maxSymbolLength - d.minSymbolLength + 1;
    d.lowestSymbols = in.region(uint64_t(lengths) * 2);
    if (!in.ok()) return;
    auto lowest = [&](int i) {
        return uint64_t(read_number<Symbol, Endian::Little>(d.lowestSymbols + 2 * i));
    };

    d.base64.assign(size_t(lengths), 0);
    for (int i = lengths - 2; i >= 0; --i) {
        if (lowest(i) < lowest(i + 1)) {
            in.fail();
            return;
        }
        d.base64[size_t(i)] = (d.base64[size_t(i) + 1] + lowest(i) - lowest(i + 1)) / 2;
        if (d.base64[size_t(i)] * 2 < d.base64[size_t(i) + 1]) {
            in.fail();
            return;
        }
    }
    // The shortest codes start below 2^min, which keeps every base inside its
    // code length and the shifts below exact.
    if (d.base64[0] >= uint64_t(1) << d.minSymbolLength) {
        in.fail();
        return;
    }
    for (int i = 0; i < lengths; ++i) d.base64[size_t(i)] <<= 64 - i - d.minSymbolLength;

    d.symbolCount = in.u16();
    if (d.symbolCount == 0 || d.symbolCount > 4095) {
        in.fail();
        return;
    }
    d.symbolTree = reinterpret_cast<const SymbolPair*>(
        in.region(uint64_t(d.symbolCount) * sizeof(SymbolPair)));
    if (!in.ok()) return;
    if (d.symbolCount & 1) in.u8();
    if (!in.ok()) return;
    if (lowest(0) >= uint64_t(d.symbolCount) || !set_symbol_lengths(d)) in.fail();
}

// Reads the piece orders of one file: the group order numbers and, per side,
// the pieces in encoding order. Each side must list exactly the material, the
// leading pawns first and, with pawns on both sides, the other pawns next.
template <typename Entry>
bool read_piece_order(Entry& e, HeaderReader& in, int f, Color& leadColor) {
    const bool bothPawns = e.hasPawns && e.pawnTable.pawnCount[1];
    const uint8_t order0 = in.u8();
    const uint8_t order1 = bothPawns ? in.u8() : uint8_t(0xFF);
    const uint8_t* codes = in.region(uint64_t(e.pieceCount));
    if (!in.ok()) return false;

    for (int side = 0; side < e.side_count(); ++side) {
        PairsData& d = *e.pairs(f, side);
        const int shift = side ? 4 : 0;
        d.groupOrder[0] = (order0 >> shift) & 0xF;
        d.groupOrder[1] = bothPawns ? (order1 >> shift) & 0xF : 0xF;

        int counts[PIECE_NB] = {};
        for (int i = 0; i < e.pieceCount; ++i) {
            const int code = (codes[i] >> shift) & 0xF;
            if (code == 0 || code == 7 || code == 8 || code == 15) return false;
            d.pieceOrder[i] = Piece(code);
            ++counts[code];
        }
        if (std::memcmp(counts, e.materialCount, sizeof counts) != 0) return false;

        if (e.hasPawns) {
            if (f == 0 && side == 0) {
                if (type_of(d.pieceOrder[0]) != PAWN) return false;
                leadColor = color_of(d.pieceOrder[0]);
            }
            const Piece lead = make_piece(leadColor, PAWN);
            const Piece other = make_piece(~leadColor, PAWN);
            const uint8_t* pawnCount = e.pawnTable.pawnCount;
            if (e.materialCount[lead] != pawnCount[0]) return false;
            for (int i = 0; i < pawnCount[0]; ++i)
                if (d.pieceOrder[i] != lead) return false;
            for (int i = pawnCount[0]; i < pawnCount[0] + pawnCount[1]; ++i)
                if (d.pieceOrder[i] != other) return false;
        }
        if (!set_group_layout(e, d, d.groupOrder[0], d.groupOrder[1], File(f))) return false;
    }
    return true;
}

template <typename Entry>
void set_dtz_value_map(Entry&, HeaderReader&) {}

template <>
void set_dtz_value_map(DTZEntry& e, HeaderReader& in) {
    e.value_map() = in.here();
    for (int f = 0; f < e.file_count(); ++f) {
        DTZFileSlot& slot = e.slot(f);
        if (!(slot.pairs->flags & MappedFlag)) continue;
        for (int i = 0; i < 4; ++i) {
            const uint8_t n = in.u8();
            slot.valueMapIndex[i] = uint16_t(in.here() - e.value_map());
            slot.valueMapLength[i] = n;
            in.region(n);
        }
    }
    in.align(2);
}

}  // namespace

// Parses the header after the magic. False leaves the entry unavailable.
template <typename Entry>
bool do_init(Entry& e, const uint8_t* data) {
    const auto* base = static_cast<const uint8_t*>(e.mappedBase);
    HeaderReader in(base, data, base + e.mappedSize);

    const uint8_t flags = in.u8();
    if (!in.ok() || bool(flags & HasPawns) != e.hasPawns) return false;
    if (bool(flags & Split) != (e.key != e.key2)) return false;

    const int files = e.file_count();
    const int sides = e.side_count();
    Color leadColor = WHITE;
    for (int f = 0; f < files; ++f) {
        for (int s = 0; s < sides; ++s) e.pairs(f, s) = std::make_unique<PairsData>();
        if (!read_piece_order(e, in, f, leadColor)) return false;
    }

    in.align(2);
    for (int f = 0; f < files; ++f)
        for (int s = 0; s < sides; ++s) set_sizes(*e.pairs(f, s), in);
    if (!in.ok()) return false;

    set_dtz_value_map(e, in);

    for (int f = 0; f < files; ++f)
        for (int s = 0; s < sides; ++s) {
            PairsData& d = *e.pairs(f, s);
            d.sparseIndex = reinterpret_cast<const SparseIndexEntry*>(
                in.region(uint64_t(d.sparseIndexCount) * sizeof(SparseIndexEntry)));
        }
    for (int f = 0; f < files; ++f)
        for (int s = 0; s < sides; ++s) {
            PairsData& d = *e.pairs(f, s);
            d.blockLengths = in.region(uint64_t(d.blockLengthCount) * 2);
        }
    for (int f = 0; f < files; ++f)
        for (int s = 0; s < sides; ++s) {
            PairsData& d = *e.pairs(f, s);
            if (d.flags & SingleValueFlag) continue;
            in.align(64);
            d.blocks = in.block_region(uint64_t(d.blockCount) * d.blockSize);
            d.dataEnd = base + e.mappedSize;
        }
    return in.ok();
}

template bool do_init<WDLEntry>(WDLEntry&, const uint8_t*);
template bool do_init<DTZEntry>(DTZEntry&, const uint8_t*);

}  // namespace Tablebases
