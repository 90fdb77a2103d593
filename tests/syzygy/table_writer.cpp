/*
 * Builds endgame table files byte by byte. Positions are turned into indexes, the solver's
 * verdicts are stored at them and gaps are filled. A side's values then shrink to a single value
 * or are compressed by merging symbol pairs and giving the symbols prefix codes. encode_table lays
 * out the header, side descriptions, value maps, sparse indexes, block lengths and blocks in that
 * order, and write_file puts the bytes on disk. In the raw arrays, -1 means that no position has
 * claimed the index yet.
 */
#include "table_writer.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <queue>
#include <stdexcept>
#include <unordered_map>

namespace tbtest {

namespace {

constexpr uint8_t WDLMagic[4] = {0x71, 0xE8, 0x23, 0x5D};
constexpr uint8_t DTZMagic[4] = {0xD7, 0x66, 0x0C, 0xA5};
constexpr int StmFlag = 1, MappedFlag = 2, WinPliesFlag = 4, LossPliesFlag = 8;
constexpr int SingleValueFlag = 128;
// A WDL result is stored plus 2, as write_solved_ending does with v.wdl + 2, so a draw (0) becomes
// 2.
constexpr int DrawValue = 2;

// Throws, so a broken invariant stops the writer even in builds where assert is compiled out.
void require(bool ok, const char* what) {
    if (!ok) throw std::logic_error(what);
}

// Compression: pairs of neighbouring symbols become new symbols, then a
// canonical prefix code over the symbols, cut into blocks.
struct Symbol {
    int left = -1, right = -1;  // both -1 for a leaf
    int value = 0;              // a leaf's value
    // For a pair this is the sum of its two parts, which pair_symbols keeps at 256 or less.
    int length = 1;             // values it expands to
};

// What encode_table needs of one compressed side. A default-constructed one stands for a
// single-valued side: its empty vectors make the later loops write nothing.
struct Compressed {
    int minLength = 0, maxLength = 0;
    std::vector<uint16_t> lowest;              // per code length, from the shortest
    std::vector<std::array<uint8_t, 3>> tree;  // per symbol number
    std::vector<uint16_t> blockLengths;
    std::vector<uint8_t> blocks;
    // One entry per span: a block number and an offset in values from that block's start.
    std::vector<std::pair<uint32_t, uint16_t>> sparse;
    SideStats stats;
};

// Each round replaces the most frequent neighbouring pair by a new symbol appended to `symbols`,
// and the shortened sequence is returned. Existing ids never change, so a pair can be built from
// earlier pairs.
std::vector<int> pair_symbols(std::vector<Symbol>& symbols, std::vector<int> seq) {
    // Ids must fit the 12-bit halves of the pair key and of the tree entries, and 0xFFF must stay
    // free as the leaf mark.
    constexpr int MaxSymbols = 1500;
    constexpr int MinRepeats = 4;
    while (int(symbols.size()) < MaxSymbols && seq.size() > 1) {
        std::unordered_map<uint32_t, int> counts;
        counts.reserve(seq.size());
        // Overlapping pairs count too, so a run counts higher than it merges: 5 5 5 5 5 counts the
        // pair 5-5 four times, but the pass below makes two merges and leaves one 5. Pairs
        // expanding to more than 256 values are not counted and so never merged.
        for (size_t i = 0; i + 1 < seq.size(); ++i)
            if (symbols[size_t(seq[i])].length + symbols[size_t(seq[i + 1])].length <= 256)
                ++counts[uint32_t(seq[i]) << 12 | uint32_t(seq[i + 1])];
        uint32_t best = 0;
        int bestCount = 0;
        // Ties go to the smaller key. The hash map's iteration order is unspecified, so without
        // this rule the chosen pair could depend on the library.
        for (const auto& [key, count] : counts)
            if (count > bestCount || (count == bestCount && key < best))
                best = key, bestCount = count;
        if (bestCount < MinRepeats) break;

        const int a = int(best >> 12), b = int(best & 0xFFF);
        Symbol s;
        s.left = a;
        s.right = b;
        s.length = symbols[size_t(a)].length + symbols[size_t(b)].length;
        symbols.push_back(s);
        const int made = int(symbols.size()) - 1;

        std::vector<int> next;
        next.reserve(seq.size());
        for (size_t i = 0; i < seq.size();)
            if (i + 1 < seq.size() && seq[i] == a && seq[i + 1] == b) {
                next.push_back(made);
                i += 2;
            } else
                next.push_back(seq[i++]);
        seq.swap(next);
    }
    return seq;
}

// Code lengths of an optimal prefix code for the frequencies (all positive).
std::vector<int> code_lengths(const std::vector<uint64_t>& freq) {
    struct Node {
        uint64_t weight;
        int id;
    };
    // priority_queue keeps the greatest element on top, so this reversed order brings out the
    // lightest. Equal weights yield the lower id first, which makes the result repeatable.
    auto heavier = [](const Node& x, const Node& y) {
        return x.weight != y.weight ? x.weight > y.weight : x.id > y.id;
    };
    std::priority_queue<Node, std::vector<Node>, decltype(heavier)> heap(heavier);
    std::vector<int> parent(freq.size(), -1);
    for (size_t i = 0; i < freq.size(); ++i) heap.push({freq[i], int(i)});
    while (heap.size() > 1) {
        const Node x = heap.top();
        heap.pop();
        const Node y = heap.top();
        heap.pop();
        // Joined nodes are numbered on from the leaves, so an id indexes `parent` directly. The
        // root keeps -1, which ends the walk that counts ancestors.
        parent.push_back(-1);
        const int id = int(parent.size()) - 1;
        parent[size_t(x.id)] = parent[size_t(y.id)] = id;
        heap.push({x.weight + y.weight, id});
    }
    std::vector<int> lengths(freq.size());
    for (size_t i = 0; i < freq.size(); ++i)
        for (int p = parent[i]; p >= 0; p = parent[size_t(p)]) ++lengths[i];
    return lengths;
}

// Needs at least two distinct values, because a lone symbol would get a code of length zero.
// Distinct values become leaf symbols in order of first appearance, pairs are merged, and the
// codes, tree and blocks all follow from the final symbols' code lengths.
Compressed compress(const std::vector<uint8_t>& values, int blockSizeBits, int spanBits) {
    std::vector<Symbol> symbols;
    std::map<int, int> leafOf;
    for (uint8_t v : values)
        if (!leafOf.contains(v)) {
            leafOf[v] = int(symbols.size());
            Symbol leaf;
            leaf.value = v;
            symbols.push_back(leaf);
        }
    require(symbols.size() >= 2, "a side of one value is written as a single value");

    std::vector<int> seq;
    seq.reserve(values.size());
    for (uint8_t v : values) seq.push_back(leafOf[v]);
    seq = pair_symbols(symbols, seq);

    // Every symbol gets a code, unused ones with the least weight.
    std::vector<uint64_t> freq(symbols.size(), 1);
    // With n symbols each use adds n, so the unused ones, at most n - 1 of weight 1, together
    // weigh less than any used symbol.
    for (int s : seq) freq[size_t(s)] += symbols.size();
    const std::vector<int> lengths = code_lengths(freq);

    Compressed c;
    c.minLength = *std::min_element(lengths.begin(), lengths.end());
    c.maxLength = *std::max_element(lengths.begin(), lengths.end());
    require(c.minLength >= 1 && c.maxLength <= 32, "code lengths out of range");

    // Numbering: the longest codes take the lowest symbol numbers.
    std::vector<int> byNumber(symbols.size());
    for (size_t i = 0; i < symbols.size(); ++i) byNumber[i] = int(i);
    std::stable_sort(byNumber.begin(), byNumber.end(),
                     [&](int x, int y) { return lengths[size_t(x)] > lengths[size_t(y)]; });
    std::vector<int> numberOf(symbols.size());
    for (size_t n = 0; n < byNumber.size(); ++n) numberOf[size_t(byNumber[n])] = int(n);

    // The canonical code is worked out from the longest length down. lowest[i] is the first symbol
    // number of length minLength + i and base[i] is that length's first code. Lengths 2, 2, 1 give
    // lowest {2, 0} and base {1, 0}: symbols 0 and 1 get codes 00 and 01, symbol 2 gets 1.
    const int L = c.maxLength - c.minLength + 1;
    std::vector<uint64_t> count(size_t(L), 0), base(size_t(L), 0);
    for (int len : lengths) ++count[size_t(len - c.minLength)];
    c.lowest.assign(size_t(L), 0);
    for (int i = L - 2; i >= 0; --i) {
        c.lowest[size_t(i)] = uint16_t(c.lowest[size_t(i) + 1] + count[size_t(i) + 1]);
        // Nodes of one length pair up under parents one bit shorter. An odd total would leave a
        // parent with one child, and the halving would lose it.
        require((base[size_t(i) + 1] + count[size_t(i) + 1]) % 2 == 0, "incomplete code");
        base[size_t(i)] = (base[size_t(i) + 1] + count[size_t(i) + 1]) / 2;
    }

    // An entry packs two 12-bit numbers into three bytes: a pair's parts, or a leaf's value with
    // 0xFFF on the right. Parts 0x123 and 0x456 become 0x23, 0x61, 0x45. Parts must be translated
    // through numberOf, since the tree is ordered by final number and not by creation.
    c.tree.resize(symbols.size());
    for (size_t i = 0; i < symbols.size(); ++i) {
        const Symbol& s = symbols[i];
        const int left = s.left < 0 ? s.value : numberOf[size_t(s.left)];
        const int right = s.right < 0 ? 0xFFF : numberOf[size_t(s.right)];
        c.tree[size_t(numberOf[i])] = {
            uint8_t(left & 0xFF), uint8_t((left >> 8) | ((right & 0xF) << 4)), uint8_t(right >> 4)};
        if (s.left >= 0) ++c.stats.pairSymbols;
    }

    // Within one length, numbers and codes both rise by one, so a symbol's distance from the
    // lowest number is added to the first code.
    auto code_of = [&](int s, int& len) {
        len = lengths[size_t(s)];
        const int i = len - c.minLength;
        return base[size_t(i)] + uint64_t(numberOf[size_t(s)] - c.lowest[size_t(i)]);
    };

    // Blocks: whole symbols, as many as fit in blockSize bytes and 65536 values.
    const size_t blockBytes = size_t(1) << blockSizeBits;
    std::vector<uint64_t> blockStart;
    std::vector<uint8_t> block;
    uint64_t bitsUsed = 0, valuesInBlock = 0, position = 0;
    // Padding to full size puts block n at n * blockBytes. The length is stored less one so that
    // 65536 values fit in 16 bits; an empty block would wrap around, so a block must hold a value
    // before it is closed.
    auto close_block = [&] {
        block.resize(blockBytes, 0);
        c.blocks.insert(c.blocks.end(), block.begin(), block.end());
        c.blockLengths.push_back(uint16_t(valuesInBlock - 1));
        block.clear();
        bitsUsed = valuesInBlock = 0;
    };
    for (int s : seq) {
        int len;
        const uint64_t code = code_of(s, len);
        const int expands = symbols[size_t(s)].length;
        // A symbol is never split between blocks. The test of valuesInBlock keeps an empty block
        // from being closed.
        if (valuesInBlock && (bitsUsed + uint64_t(len) > blockBytes * 8 ||
                              valuesInBlock + uint64_t(expands) > 65536))
            close_block();
        // This comes after the possible close, so it records the start of the block that really
        // takes the symbol.
        if (!valuesInBlock) blockStart.push_back(position);
        // Bits go out highest first and fill each byte from its top bit.
        for (int b = len - 1; b >= 0; --b) {
            if (bitsUsed % 8 == 0) block.push_back(0);
            if ((code >> b) & 1) block.back() |= uint8_t(0x80 >> (bitsUsed % 8));
            ++bitsUsed;
        }
        valuesInBlock += uint64_t(expands);
        position += uint64_t(expands);
    }
    // The last block is still open here, and it holds at least the last symbol's values.
    close_block();

    // Sparse index: where the middle position of every span lies.
    const uint64_t span = uint64_t(1) << spanBits;
    // With spanBits 7 the entries describe positions 64, 192, 320 and so on. A cut-off last span
    // gets one too, even if its middle lies past the last value: 31332 values in spans of 256 give
    // 123 entries, the last for position 31360, measured from the last block's start.
    for (uint64_t k = 0; k * span < values.size(); ++k) {
        const uint64_t p = k * span + span / 2;
        // Finds the last block that starts at or before p. The first block starts at 0, so there
        // is always one.
        const size_t b = size_t(std::upper_bound(blockStart.begin(), blockStart.end(), p) -
                                blockStart.begin() - 1);
        require(p - blockStart[b] <= 0xFFFF, "sparse offset too large");
        c.sparse.emplace_back(uint32_t(b), uint16_t(p - blockStart[b]));
    }

    c.stats.symbols = int(symbols.size());
    c.stats.shortestCode = c.minLength;
    c.stats.longestCode = c.maxLength;
    c.stats.blocks = int(c.blockLengths.size());
    c.stats.sparseEntries = int(c.sparse.size());
    return c;
}

// The file's bytes, little-endian.
class Bytes {
  public:
    void u8(int v) { out.push_back(uint8_t(v)); }
    void u16(int v) {
        u8(v & 0xFF);
        u8(v >> 8);
    }
    void u32(uint32_t v) {
        u16(int(v & 0xFFFF));
        u16(int(v >> 16));
    }
    // Alignment counts from the start of the file, since `out` holds everything written so far.
    void align(size_t to) {
        while (out.size() % to) u8(0);
    }
    void append(const std::vector<uint8_t>& v) { out.insert(out.end(), v.begin(), v.end()); }
    std::vector<uint8_t> out;
};

// Squares run rank by rank from 0 (a1) to 63 (h8).
int file_of(int s) {
    return s & 7;
}
int rank_of(int s) {
    return s >> 3;
}
// Zero on the a1-h8 diagonal, negative below it (b1 gives -1) and positive above.
int diagonalOffset(int s) {
    return rank_of(s) - file_of(s);
}

// Three distinct pieces without pawns: the first one brought into the
// a1-d1-d4 triangle, the first off the diagonal below it, then numbered.
uint64_t triple_index(int s0, int s1, int s2) {
    // Mirrored placements share an index. Four ranges follow one another: first piece off the
    // diagonal, 6 * 63 * 62 = 23436 indexes; first on it and second off, 4 * 28 * 62 = 6944; first
    // two on it, 4 * 7 * 28 = 784; all three on it, 4 * 7 * 6 = 168.
    int s[3] = {s0, s1, s2};
    // The first piece decides each flip, but all three squares must move together to stay the same
    // position. A first piece on h8 goes from 63 to 56 and then to 0.
    if (file_of(s[0]) > 3)
        for (int& x : s) x ^= 7;
    if (rank_of(s[0]) > 3)
        for (int& x : s) x ^= 56;
    for (const int square : s) {
        // Swapping file and rank leaves diagonal squares where they are, so the first piece off
        // the diagonal decides. The swap takes a2 (8) to b1 (1).
        if (!diagonalOffset(square)) continue;
        if (diagonalOffset(square) > 0)
            for (int& x : s) x = ((x & 7) << 3) | (x >> 3);
        break;
    }

    static const int triangle[] = {1, 2, 3, 10, 11, 19};  // b1 c1 d1 c2 d2 d3
    // Counts the squares under the diagonal that come before sq. There are 28 such squares, so one
    // of them gets a number from 0 to 27.
    auto below = [](int sq) {
        int n = 0;
        for (int t = 0; t < sq; ++t) n += diagonalOffset(t) < 0;
        return n;
    };
    // Squares taken by earlier pieces are skipped, which numbers the 63 and 62 remaining choices
    // without gaps. This relies on the three squares being different.
    const int past1 = s[1] > s[0];
    const int past2 = (s[2] > s[0]) + (s[2] > s[1]);
    if (diagonalOffset(s[0])) {
        const int t = int(std::find(triangle, triangle + 6, s[0]) - triangle);
        require(t < 6, "first piece outside the triangle");
        // For example, b1, a1, c1 gives t = 0, past1 = 0 and past2 = 2, so the index is 0.
        return uint64_t((t * 63 + s[1] - past1) * 62 + s[2] - past2);
    }
    // On the diagonal the rank alone names the square and rises with it, so the same past counts
    // apply. The last index is reached by d4, h8, g7: 31164 + 3 * 42 + 6 * 6 + 5 = 31331.
    const int r0 = rank_of(s[0]), r1 = rank_of(s[1]), r2 = rank_of(s[2]);
    if (diagonalOffset(s[1]))
        return uint64_t(23436 + r0 * 28 * 62 + below(s[1]) * 62 + s[2] - past2);
    if (diagonalOffset(s[2]))
        return uint64_t(30380 + r0 * 7 * 28 + (r1 - past1) * 28 + below(s[2]));
    return uint64_t(31164 + r0 * 42 + (r1 - past1) * 6 + r2 - past2);
}

constexpr uint64_t TripleSize = 31332;
constexpr uint64_t PawnFileSize = 6 * 63 * 62;

// King, pawn and king: the pawn brought to files a to d; groups of one piece
// each, the pawn's group taking its multiplier at position `leadOrder`.
uint64_t pawn_index(int pawn, int a, int b, int leadOrder, int* file) {
    // Only files are mirrored here, because a pawn's direction makes the ranks differ. The other
    // two pieces move with it.
    if (file_of(pawn) > 3) pawn ^= 7, a ^= 7, b ^= 7;
    *file = file_of(pawn);
    uint64_t mult[3] = {}, idx = 1;
    int next = 1;
    // The second half of the condition gives the loop one more round when the pawn's group comes
    // last. leadOrder 0 yields multipliers 1, 6 and 378 for pawn, a and b; leadOrder 2 yields
    // 3906, 1 and 63.
    for (int k = 0; next < 3 || k == leadOrder; ++k)
        if (k == leadOrder) {
            mult[0] = idx;
            idx *= 6;
        } else {
            mult[next] = idx;
            idx *= next == 1 ? 63 : 62;
            ++next;
        }
    // Each piece skips the lower squares already taken, as in triple_index. The pawn must stand on
    // ranks 2 to 7, which become 0 to 5 below.
    const int na = a - (pawn < a);
    const int nb = b - (pawn < b) - (a < b);
    return uint64_t(rank_of(pawn) - 1) * mult[0] + uint64_t(na) * mult[1] + uint64_t(nb) * mult[2];
}

// Fills positions that no legal position reaches with the value before them,
// which keeps runs long.
std::vector<uint8_t> settle_unused(const std::vector<int>& raw) {
    // Gaps before the first stored value take that value, so -1 2 -1 0 becomes 2 2 2 0. Stored
    // values have to fit in a byte.
    std::vector<uint8_t> out(raw.size());
    int last = -1;
    for (int v : raw)
        if (v >= 0) {
            last = v;
            break;
        }
    require(last >= 0, "no position stored");
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] >= 0) last = raw[i];
        out[i] = uint8_t(last);
    }
    return out;
}

// Mirrored positions arrive at the same index and must bring the same value; a mismatch means that
// the index merges positions that are not equivalent.
void store(std::vector<int>& values, uint64_t idx, int v) {
    require(idx < values.size(), "index beyond the table");
    require(values[idx] < 0 || values[idx] == v, "two positions of one index differ");
    values[idx] = v;
}

bool single_valued(const std::vector<uint8_t>& v) {
    return std::all_of(v.begin(), v.end(), [&](uint8_t x) { return x == v[0]; });
}

// A side of one value drops its array, because compress refuses such a side and encode_table
// writes just the value.
void finish_side(SideLayout& side, std::vector<int>& raw) {
    side.values = settle_unused(raw);
    if (single_valued(side.values)) {
        side.single = true;
        side.singleValue = side.values[0];
        side.values.clear();
    }
}

// Per ending: the encoding order of each WDL side and of the DTZ side (as
// roles 0 white king, 1 white piece, 2 black king), which side the DTZ table
// stores (per file for the pawn), whether it maps its values, and the block
// and span sizes.
struct Choice {
    int wdlOrder[2][3];
    int dtzOrder[3];
    int dtzWhiteToMove[4];
    bool mapped;
    int leadOrder[2];  // pawn tables: WDL side 0 and 1; the DTZ side takes the first
    int blockSizeBits, spanBits;
};

Choice choice_for(char piece) {
    switch (piece) {
        case 'Q':
            return {{{0, 1, 2}, {2, 1, 0}}, {1, 0, 2}, {1, 1, 1, 1}, false, {0, 0}, 6, 7};
        case 'R':
            return {{{1, 0, 2}, {0, 2, 1}}, {2, 0, 1}, {0, 0, 0, 0}, true, {0, 0}, 6, 8};
        case 'P':
            // Each order starts with role 1, since pawn_index takes the first square as the pawn.
            // White to move is stored for files a and c, black for b and d.
            return {{{1, 0, 2}, {1, 2, 0}}, {1, 0, 2}, {1, 0, 1, 0}, false, {0, 2}, 6, 6};
        default:
            return {{{0, 1, 2}, {1, 2, 0}}, {0, 1, 2}, {1, 1, 1, 1}, false, {0, 0}, 6, 7};
    }
}

int code_of_piece(char piece) {
    // The leading space shifts the positions so that P is 1 and K is 6, matching the white piece
    // codes.
    return std::string(" PNBRQK").find(piece);
}

}  // namespace

std::vector<uint8_t> encode_table(const TableLayout& t, std::vector<SideStats>* stats) {
    Bytes b;
    for (uint8_t m : t.dtz ? DTZMagic : WDLMagic) b.u8(m);
    b.u8((t.split ? 1 : 0) | (t.pawns ? 2 : 0));

    const size_t sides = t.files[0].size();
    // Piece and order bytes carry side 0 in the low half and side 1 in the high half. A one-sided
    // table repeats its only side in both.
    auto sideOf = [&](const std::vector<SideLayout>& f, size_t s) -> const SideLayout& {
        return f[std::min(s, sides - 1)];
    };
    // A second group order of 15 means there is no second pawn group, and its byte is then left
    // out.
    const bool bothPawns = t.pawns && sideOf(t.files[0], 0).groupOrder[1] != 15;
    for (const auto& file : t.files) {
        b.u8(sideOf(file, 0).groupOrder[0] | sideOf(file, 1).groupOrder[0] << 4);
        if (bothPawns) b.u8(sideOf(file, 0).groupOrder[1] | sideOf(file, 1).groupOrder[1] << 4);
        for (size_t i = 0; i < file[0].pieceOrder.size(); ++i)
            b.u8(sideOf(file, 0).pieceOrder[i] | sideOf(file, 1).pieceOrder[i] << 4);
    }
    b.align(2);

    std::vector<std::vector<Compressed>> packed(t.files.size());
    for (size_t f = 0; f < t.files.size(); ++f)
        for (const SideLayout& side : t.files[f]) {
            // Single-valued sides get an empty entry as well, so that packed[f][s] stays in step
            // with t.files[f][s].
            packed[f].push_back(side.single
                                    ? Compressed{}
                                    : compress(side.values, t.blockSizeBits, t.indexSpanBits));
            if (side.single) {
                b.u8(side.flags | SingleValueFlag);
                b.u8(side.singleValue);
                continue;
            }
            const Compressed& c = packed[f].back();
            if (stats) stats->push_back(c.stats);
            b.u8(side.flags);
            b.u8(t.blockSizeBits);
            b.u8(t.indexSpanBits);
            b.u8(0);  // no padding block lengths
            b.u32(uint32_t(c.blockLengths.size()));
            b.u8(c.maxLength);
            b.u8(c.minLength);
            for (uint16_t l : c.lowest) b.u16(l);
            b.u16(int(c.tree.size()));
            for (const auto& entry : c.tree)
                for (uint8_t x : entry) b.u8(x);
            // Entries are three bytes long, so an odd number of them needs one more byte to keep
            // what follows on an even offset.
            if (c.tree.size() & 1) b.u8(0);
        }

    if (t.dtz) {
        // A mapped side needs an entry in valueMaps for its file. Empty maps are still written, as
        // a zero length, so a map's place among the four tells its kind.
        for (size_t f = 0; f < t.files.size(); ++f)
            if (t.files[f][0].flags & MappedFlag)
                for (const auto& map : t.valueMaps[f]) {
                    b.u8(int(map.size()));
                    b.append(map);
                }
        b.align(2);
    }

    // From here the data is grouped by kind, not by side: all sparse indexes, all block lengths,
    // then all blocks. Each loop must visit files and sides in the same order as the descriptions
    // above.
    for (const auto& file : packed)
        for (const Compressed& c : file)
            for (const auto& [block, offset] : c.sparse) {
                b.u32(block);
                b.u16(offset);
            }
    for (const auto& file : packed)
        for (const Compressed& c : file)
            for (uint16_t l : c.blockLengths) b.u16(l);
    for (size_t f = 0; f < t.files.size(); ++f)
        for (size_t s = 0; s < t.files[f].size(); ++s) {
            if (t.files[f][s].single) continue;
            b.align(64);
            b.append(packed[f][s].blocks);
        }
    return b.out;
}

void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A failed open is caught here too, because writing to a failed stream leaves it failed.
    require(bool(out), "cannot write a table file");
}

// Visits every placement for both sides to move, storing WDL values at once but only collecting
// distances, since a mapped table's ranks are known after all distances have been seen. Statistics
// come back for WDL and then DTZ, by file and side, without entries for single-valued sides.
std::vector<SideStats> write_solved_ending(const EndgameSolver& solver, const std::string& dir) {
    const char piece = solver.piece();
    const bool pawn = piece == 'P';
    const Choice choice = choice_for(piece);
    const int codes[3] = {WK, code_of_piece(piece), BK};
    const int files = pawn ? 4 : 1;
    const uint64_t size = pawn ? PawnFileSize : TripleSize;

    TableLayout wdl, dtz;
    wdl.split = dtz.split = true;
    wdl.pawns = dtz.pawns = pawn;
    wdl.dtz = false;
    dtz.dtz = true;
    wdl.blockSizeBits = dtz.blockSizeBits = choice.blockSizeBits;
    wdl.indexSpanBits = dtz.indexSpanBits = choice.spanBits;

    std::vector<std::vector<int>> wdlRaw(size_t(files) * 2, std::vector<int>(size, -1));
    std::vector<std::vector<int>> dtzRaw(size_t(files), std::vector<int>(size, -1));
    const auto fileCount = size_t(files);
    std::vector<std::array<std::map<int, int>, 2>> used(fileCount);  // stored distances

    auto index_of = [&](const int order[3], const int sq[3], int leadOrder, int* file) {
        const int a = sq[order[0]], b = sq[order[1]], c = sq[order[2]];
        *file = 0;
        return pawn ? pawn_index(a, b, c, leadOrder, file) : triple_index(a, b, c);
    };

    struct Entry {
        int file;
        uint64_t idx;
        int dtzValue;  // stored distance before mapping, or -1
        bool win;
    };
    std::vector<Entry> dtzEntries;

    for (int stm = 0; stm < 2; ++stm)
        for (int wk = 0; wk < 64; ++wk)
            for (int x = 0; x < 64; ++x)
                for (int bk = 0; bk < 64; ++bk) {
                    const Placement p{stm == 0, wk, x, bk};
                    if (!solver.legal(p)) continue;
                    const Verdict v = solver.verdict(p);
                    const int sq[3] = {wk, x, bk};
                    int file;
                    const uint64_t wi =
                        index_of(choice.wdlOrder[stm], sq, choice.leadOrder[stm], &file);
                    // The two sides of a file lie next to each other, so file 2 with black to move
                    // is array 5.
                    store(wdlRaw[size_t(file * 2 + stm)], wi, v.wdl + 2);

                    const uint64_t di = index_of(choice.dtzOrder, sq, choice.leadOrder[0], &file);
                    // Draws have no distance, and a file stores distances for one side to move;
                    // everything else stays -1 in dtzRaw.
                    if (choice.dtzWhiteToMove[file] != (stm == 0) || !v.wdl) continue;
                    // The sign is dropped and the distance stored less one, so 1 and -1 both
                    // become 0.
                    const int stored = std::abs(v.dtz) - 1;
                    dtzEntries.push_back({file, di, stored, v.wdl > 0});
                    // The 0 is a placeholder for the rank. The map keeps its distances sorted,
                    // which the ranking below relies on.
                    used[size_t(file)][v.wdl > 0 ? 0 : 1][stored] = 0;
                }

    // A mapped table stores each distance's rank among those that occur.
    if (choice.mapped) dtz.valueMaps.resize(size_t(files));
    for (int f = 0; f < files; ++f)
        for (int kind = 0; kind < 2 && choice.mapped; ++kind) {
            int rank = 0;
            // Distances 0, 2 and 5 get ranks 0, 1 and 2, and the value map becomes 0, 2, 5, so
            // looking up a rank gives the distance back.
            for (auto& [stored, slot] : used[size_t(f)][size_t(kind)]) {
                slot = rank++;
                dtz.valueMaps[size_t(f)][size_t(kind)].push_back(uint8_t(stored));
            }
        }
    for (const Entry& e : dtzEntries) {
        const int v =
            choice.mapped ? used[size_t(e.file)][e.win ? 0 : 1].at(e.dtzValue) : e.dtzValue;
        store(dtzRaw[size_t(e.file)], e.idx, v);
    }

    for (int f = 0; f < files; ++f) {
        wdl.files.emplace_back(2);
        for (int s = 0; s < 2; ++s) {
            SideLayout& side = wdl.files.back()[size_t(s)];
            for (int role : choice.wdlOrder[s]) side.pieceOrder.push_back(codes[role]);
            side.groupOrder[0] = choice.leadOrder[s];
            finish_side(side, wdlRaw[size_t(f * 2 + s)]);
        }

        dtz.files.emplace_back(1);
        SideLayout& side = dtz.files.back()[0];
        for (int role : choice.dtzOrder) side.pieceOrder.push_back(codes[role]);
        side.groupOrder[0] = choice.leadOrder[0];
        side.flags = (choice.dtzWhiteToMove[f] ? 0 : StmFlag) | WinPliesFlag | LossPliesFlag |
                     (choice.mapped ? MappedFlag : 0);
        // Without a decisive position settle_unused would find nothing to fill with and throw, so
        // the side is written as the single value 0.
        if (std::all_of(dtzRaw[size_t(f)].begin(), dtzRaw[size_t(f)].end(),
                        [](int v) { return v < 0; })) {
            side.single = true;
            side.singleValue = 0;
        } else
            finish_side(side, dtzRaw[size_t(f)]);
    }

    std::vector<SideStats> stats;
    const std::string name = dir + "/K" + std::string(1, piece) + "vK";
    write_file(name + ".rtbw", encode_table(wdl, &stats));
    write_file(name + ".rtbz", encode_table(dtz, &stats));
    return stats;
}

void write_flat_wdl_table(const std::string& path, const std::vector<int>& order, bool split,
                          bool bothPawns) {
    TableLayout t;
    t.split = split;
    // The mask drops the colour bit, so WP (1) and BP (9) both count as pawns.
    t.pawns = std::any_of(order.begin(), order.end(), [](int c) { return (c & 7) == WP; });
    for (int f = 0; f < (t.pawns ? 4 : 1); ++f) {
        t.files.emplace_back(split ? 2 : 1);
        for (SideLayout& side : t.files.back()) {
            side.pieceOrder = order;
            side.groupOrder[1] = bothPawns ? 1 : 15;
            side.single = true;
            side.singleValue = DrawValue;
        }
    }
    write_file(path, encode_table(t, nullptr));
}

// `value` goes into the file unchanged, so a WDL value must already be in its stored form. `pawns`
// stays false, which gives a single file.
void write_flat_table(const std::string& path, const std::vector<int>& order, bool distance,
                      int value, int flags) {
    TableLayout t;
    t.dtz = distance;
    t.split = true;
    t.files.emplace_back(distance ? 1 : 2);
    for (SideLayout& side : t.files.back()) {
        side.pieceOrder = order;
        side.flags = flags;
        side.single = true;
        side.singleValue = value;
    }
    write_file(path, encode_table(t, nullptr));
}

}  // namespace tbtest
