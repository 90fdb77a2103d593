/*
 * Finds tablebase files by material and maps them into memory on first use. init() must run first:
 * it empties the registry, stores the path list, fills the index tables that do_init() multiplies
 * with, then registers the materials whose .rtbw file exists. find_wdl() and find_dtz() turn a
 * material key into an entry, or null, and map_table_file() opens that entry's file once and gives
 * later callers the same result. Entries own their mappings, so another init() invalidates
 * pointers handed out before it.
 */
#include "tbtables.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <sstream>

#include "../bitboard.h"
#include "../misc.h"
#include "../position.h"

namespace Tablebases {

int BelowDiagonalCode[SQUARE_NB];
int TriangleCode[SQUARE_NB];
int KingPairCode[10][SQUARE_NB];
int Binomial[6][SQUARE_NB];
int PawnSquareCode[SQUARE_NB];
int LeadPawnIndexBase[5][SQUARE_NB];
int LeadPawnGroupSize[5][4];

namespace {

constexpr uint8_t WDLMagic[4] = {0x71, 0xE8, 0x23, 0x5D};
constexpr uint8_t DTZMagic[4] = {0xD7, 0x66, 0x0C, 0xA5};

constexpr int TBHashBits = 10;
// Slots per bucket. A key's top 10 bits pick one of 1024 buckets, and a sixth distinct key in the
// same bucket ends the program in insert().
constexpr int HSHMAX = 5;

// A table file found under the path list: the constructor looks for it, map()
// maps it read-only. Used once and dropped.
class TBFile {
  public:
    // The first directory holding the file wins. After a failed search fileName still names the
    // last directory tried, so only found tells the outcome.
    explicit TBFile(const std::string& name) {
        std::string paths = searchPaths;
        std::stringstream ss(paths);
        std::string dir;
        while (std::getline(ss, dir, ':')) {
            fileName = dir;
            fileName += '/';
            fileName += name;
            const int fd = ::open(fileName.c_str(), O_RDONLY);
            if (fd != -1) {
                ::close(fd);
                found = true;
                return;
            }
        }
    }

    // The address after the magic, or null when the file cannot be opened or
    // starts otherwise. An empty file or one too short for the magic counts
    // as corrupt.
    const uint8_t* map(void** base, uint64_t* size, const uint8_t magic[4]) const {
        *base = nullptr;
        *size = 0;
        if (!found) return nullptr;

        const int fd = ::open(fileName.c_str(), O_RDONLY);
        if (fd == -1) return nullptr;

        struct stat st {};
        // The size test also keeps a length of 0 from mmap(), which would refuse it and so end the
        // program below.
        if (::fstat(fd, &st) != 0 || st.st_size < 4) {
            ::close(fd);
            std::cerr << "Corrupted table in file " << fileName << std::endl;
            return nullptr;
        }

        *size = uint64_t(st.st_size);
        // The mapping outlives the descriptor, which can therefore be closed whatever the outcome.
        void* mapped = ::mmap(nullptr, size_t(*size), PROT_READ, MAP_SHARED, fd, 0);
        ::close(fd);

        if (mapped == MAP_FAILED) {
            std::cerr << "Could not mmap() " << fileName << std::endl;
            std::exit(EXIT_FAILURE);
        }

        // The caller's base is still null here and is set only once the magic matches, so a
        // rejected file leaves its entry with nothing to unmap.
        if (std::memcmp(mapped, magic, 4) != 0) {
            std::cerr << "Corrupted table in file " << fileName << std::endl;
            ::munmap(mapped, size_t(*size));
            *size = 0;
            return nullptr;
        }

        *base = mapped;
        return static_cast<const uint8_t*>(mapped) + 4;
    }

    static std::string searchPaths;
    std::string fileName;
    bool found = false;
};

std::string TBFile::searchPaths;

struct TBSlot {
    Key key;
    WDLEntry* wdl;
    DTZEntry* dtz;
};

// The registry: a fixed hash of material keys and the entries it points to,
// kept in lists whose elements never move.
class TBEntryTable {
  public:
    // Destroying the entries unmaps their files, so no thread may still be reading a table.
    void clear() {
        std::memset(static_cast<void*>(hashTable), 0, sizeof hashTable);
        wdlTable.clear();
        dtzTable.clear();
    }
    size_t size() const { return wdlTable.size(); }
    void add(const std::vector<PieceType>& pieces);

    template <typename Entry>
    Entry* get(Key key) {
        // Empty slots hold key 0; the test of wdl keeps a lookup of key 0 from matching one.
        for (const TBSlot& slot : hashTable[key >> (64 - TBHashBits)])
            if (slot.wdl && slot.key == key) {
                if constexpr (Entry::kind == TBKind::WDL)
                    return slot.wdl;
                else
                    return slot.dtz;
            }
        return nullptr;
    }

  private:
    void insert(Key key, WDLEntry* wdl, DTZEntry* dtz) {
        // Accepting an equal key lets symmetric material such as KQvKQ, whose key and key2
        // coincide, reuse one slot for both inserts.
        for (TBSlot& slot : hashTable[key >> (64 - TBHashBits)])
            if (!slot.wdl || slot.key == key) {
                slot = {key, wdl, dtz};
                return;
            }
        std::cerr << "HSHMAX too low!" << std::endl;
        std::exit(EXIT_FAILURE);
    }

    TBSlot hashTable[1 << TBHashBits][HSHMAX];
    std::deque<WDLEntry> wdlTable;
    std::deque<DTZEntry> dtzTable;
};

TBEntryTable tbEntries;

// Derives the entry's facts from a position set up with the material: KQvK becomes KQK, three
// pieces with a single queen, which sets hasUniquePieces.
template <typename Entry>
void fill_entry(Entry& e, const std::string& code) {
    StateInfo st;
    Position pos;
    std::string bare = code;
    bare.erase(bare.find('v'), 1);

    e.key = pos.set(bare, WHITE, &st).material_key();
    e.pieceCount = popcount(pos.pieces());
    e.hasPawns = pos.pieces(PAWN);
    for (Color c : {WHITE, BLACK})
        for (PieceType pt = PAWN; pt < KING; ++pt)
            if (popcount(pos.pieces(c, pt)) == 1) e.hasUniquePieces = true;
    for (Square s = SQ_A1; s <= SQ_H8; ++s)
        if (pos.piece_on(s) != NO_PIECE) ++e.materialCount[pos.piece_on(s)];

    if (e.hasPawns) {
        const int w = pos.count<PAWN>(WHITE), b = pos.count<PAWN>(BLACK);
        // The side with fewer pawns leads, provided it has any; a tie goes to White. With w = 2
        // and b = 1 Black leads and pawnCount is {1, 2}; with w = 0 and b = 2 Black leads with {2,
        // 0}.
        const bool whiteLeads = !b || (w && b >= w);
        e.pawnTable.pawnCount[0] = uint8_t(whiteLeads ? w : b);
        e.pawnTable.pawnCount[1] = uint8_t(whiteLeads ? b : w);
    }
    // Comes last because it sets the position up anew, while the counts above must describe the
    // WHITE setup.
    e.key2 = pos.set(bare, BLACK, &st).material_key();
}

void TBEntryTable::add(const std::vector<PieceType>& pieces) {
    // The letters of each side, the white side first: KQvK.
    std::string code;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i && pieces[i] == KING) code += 'v';
        code += " PNBRQK"[pieces[i]];
    }

    if (!TBFile(code + ".rtbw").found) return;

    MaxCardinality = std::max(int(pieces.size()), MaxCardinality);

    WDLEntry& wdl = wdlTable.emplace_back();
    fill_entry(wdl, code);
    // Added without looking for the .rtbz file; if that is absent, map_table_file() returns null
    // for this entry.
    DTZEntry& dtz = dtzTable.emplace_back();
    fill_entry(dtz, code);

    insert(wdl.key, &wdl, &dtz);
    insert(wdl.key2, &wdl, &dtz);
}

void init_index_tables() {
    int code = 0;
    for (Square s = SQ_A1; s <= SQ_H8; ++s)
        BelowDiagonalCode[s] = diagonalOffset(s) < 0 ? code++ : 0;

    // Squares below the diagonal get 0 to 5, starting with b1, and the diagonal a1 to d4 gets 6 to
    // 9.
    code = 0;
    std::memset(TriangleCode, 0, sizeof TriangleCode);
    for (Square s = SQ_A1; s <= SQ_D4; ++s)
        if (diagonalOffset(s) < 0 && file_of(s) <= FILE_D) TriangleCode[s] = code++;
    for (Square s = SQ_A1; s <= SQ_D4; ++s)
        if (!diagonalOffset(s) && file_of(s) <= FILE_D) TriangleCode[s] = code++;

    // Pairs of king squares, the first in the triangle, the second anywhere but
    // next to it; with the first on the diagonal, the second not above it.
    // Pairs of two diagonal squares come last.
    std::vector<std::pair<int, Square>> bothOnDiagonal;
    code = 0;
    std::memset(KingPairCode, 0, sizeof KingPairCode);
    // Squares outside the triangle also hold code 0, so for idx 0 only b1 is accepted.
    for (int idx = 0; idx < 10; ++idx)
        for (Square s1 = SQ_A1; s1 <= SQ_D4; ++s1)
            if (TriangleCode[s1] == idx && (idx || s1 == SQ_B1))
                for (Square s2 = SQ_A1; s2 <= SQ_H8; ++s2) {
                    if (s2 == s1 || (PseudoAttacks[KING][s1] & s2)) continue;
                    if (!diagonalOffset(s1) && diagonalOffset(s2) > 0) continue;
                    if (!diagonalOffset(s1) && !diagonalOffset(s2))
                        bothOnDiagonal.emplace_back(idx, s2);
                    else
                        KingPairCode[idx][s2] = code++;
                }
    // The codes end at 461, matching the factor 462 that set_group_layout() uses when no piece is
    // unique.
    for (const auto& [idx, s2] : bothOnDiagonal) KingPairCode[idx][s2] = code++;

    std::memset(Binomial, 0, sizeof Binomial);
    // Binomial[k][n] is the number of ways to choose k of n squares, by Pascal's rule:
    // Binomial[2][4] = Binomial[1][3] + Binomial[2][3] = 3 + 3 = 6. Entries with k > n stay 0.
    Binomial[0][0] = 1;
    for (int n = 1; n < 64; ++n)
        for (int k = 0; k < 6 && k <= n; ++k)
            Binomial[k][n] =
                (k > 0 ? Binomial[k - 1][n - 1] : 0) + (k < n ? Binomial[k][n - 1] : 0);

    // Pawn squares are numbered downwards, each with its mirror on the other wing: a2 is 47, h2
    // 46, a3 45, and so on to d7 with 1 and e7 with 0.
    int available = 47;
    for (int leadCount = 1; leadCount <= 4; ++leadCount)
        for (File f = FILE_A; f <= FILE_D; ++f) {
            int idx = 0;
            for (Rank r = RANK_2; r <= RANK_7; ++r) {
                const Square sq = make_square(f, r);
                if (leadCount == 1) {
                    PawnSquareCode[sq] = available--;
                    PawnSquareCode[sq ^ 7] = available--;
                }
                LeadPawnIndexBase[leadCount][sq] = idx;
                // The other leading pawns take squares with lower codes. For two pawns on file a,
                // a2 has base 0 and leaves 47 squares, so a3 has base 47; the file's group size is
                // 47 + 45 + 43 + 41 + 39 + 37 = 252.
                idx += Binomial[leadCount - 1][PawnSquareCode[sq]];
            }
            LeadPawnGroupSize[leadCount][f] = idx;
        }
}

std::mutex wdlMappingLock;
std::mutex dtzMappingLock;

}  // namespace

TBEntryBase::~TBEntryBase() {
    if (mappedBase) ::munmap(mappedBase, size_t(mappedSize));
}

WDLEntry* find_wdl(Key key) {
    return tbEntries.get<WDLEntry>(key);
}

DTZEntry* find_dtz(Key key) {
    return tbEntries.get<DTZEntry>(key);
}

template <typename Entry>
const void* map_table_file(Entry& e, const Position& pos) {
    // Pairs with the release store at the end: a thread that sees ready set also sees the finished
    // entry, without taking the lock.
    if (e.ready.load(std::memory_order_acquire)) return e.mappedBase;

    std::lock_guard<std::mutex> lock(Entry::kind == TBKind::WDL ? wdlMappingLock : dtzMappingLock);
    // Another thread may have finished the mapping while this one waited for the lock.
    if (e.ready.load(std::memory_order_relaxed)) return e.mappedBase;

    std::string w, b;
    // Kings first and pawns last, the order in which init() lists the pieces, so that the name
    // matches the one add() looked for.
    for (PieceType pt = KING; pt >= PAWN; --pt) {
        w += std::string(size_t(popcount(pos.pieces(WHITE, pt))), " PNBRQK"[pt]);
        b += std::string(size_t(popcount(pos.pieces(BLACK, pt))), " PNBRQK"[pt]);
    }
    // The file is named after the side that e.key treats as White: a lone white king against king
    // and queen still opens KQvK.
    const std::string name = (pos.material_key() == e.key ? w + "v" + b : b + "v" + w) +
                             (Entry::kind == TBKind::WDL ? ".rtbw" : ".rtbz");

    const TBFile file(name);
    const uint8_t* data =
        file.map(&e.mappedBase, &e.mappedSize, Entry::kind == TBKind::WDL ? WDLMagic : DTZMagic);

    // do_init() leaves pointers into the mapping in the pairs, so they are dropped before it is
    // unmapped. The null base keeps the destructor from unmapping it again.
    if (data && !do_init(e, data)) {
        std::cerr << "Corrupted table in file " << file.fileName << std::endl;
        for (int f = 0; f < TBMaxFiles; ++f)
            for (int s = 0; s < e.side_count(); ++s) e.pairs(f, s).reset();
        ::munmap(e.mappedBase, size_t(e.mappedSize));
        e.mappedBase = nullptr;
        e.mappedSize = 0;
    }

    // Set after a failure too, so a missing or corrupt file is tried once and gives null from then
    // on.
    e.ready.store(true, std::memory_order_release);
    return e.mappedBase;
}

template const void* map_table_file<WDLEntry>(WDLEntry&, const Position&);
template const void* map_table_file<DTZEntry>(DTZEntry&, const Position&);

void init(const std::string& paths) {
    tbEntries.clear();
    MaxCardinality = 0;
    // Must precede the add() calls, whose TBFile objects search this list.
    TBFile::searchPaths = paths;

    if (paths.empty() || paths == "<empty>") return;

    init_index_tables();

    using L = std::vector<PieceType>;
    const PieceType K = KING;
    // Lists materials of three to six pieces. Each side's pieces run from strongest to weakest, so
    // a combination is added once; key2 covers the reversed colours.
    for (int a = 1; a <= 5; ++a) {
        const auto p1 = PieceType(a);
        tbEntries.add(L{K, p1, K});
        for (int b = 1; b <= a; ++b) {
            const auto p2 = PieceType(b);
            tbEntries.add(L{K, p1, p2, K});
            tbEntries.add(L{K, p1, K, p2});
            for (int c = 1; c <= 5; ++c) tbEntries.add(L{K, p1, p2, K, PieceType(c)});
            for (int c = 1; c <= b; ++c) {
                const auto p3 = PieceType(c);
                tbEntries.add(L{K, p1, p2, p3, K});
                for (int d = 1; d <= c; ++d) tbEntries.add(L{K, p1, p2, p3, PieceType(d), K});
                for (int d = 1; d <= 5; ++d) tbEntries.add(L{K, p1, p2, p3, K, PieceType(d)});
            }
            // The second pair never outranks the first: with a = 5 and b = 3, c = 5 allows d up to
            // 3, while c = 4 allows d up to 4.
            for (int c = 1; c <= a; ++c)
                for (int d = 1; d <= (c == a ? b : c); ++d)
                    tbEntries.add(L{K, p1, p2, K, PieceType(c), PieceType(d)});
        }
    }

    sync_cout << "info string Found " << tbEntries.size() << " tablebases" << sync_endl;
}

}  // namespace Tablebases
