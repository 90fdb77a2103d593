// Endgame table files as the probes see them: the registry of the tables found
// under the path list, each entry's file mapped read-only on first use with its
// header parsed into decoding parameters, and the index tables. The registry
// and the index tables are written by Tablebases::init while no search runs;
// afterwards any search thread reads them, and the one-time mapping of each
// entry is serialised by a lock of its kind.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "../types.h"
#include "tablebases.h"

class Position;

namespace Tablebases {

constexpr int TBMaxPieces = 7;
constexpr int TBMaxFiles = 4;  // files a to d of the leading pawn

enum TBFlag {
    StmFlag = 1,  // distance data is for black to move
    MappedFlag = 2,
    WinPliesFlag = 4,
    LossPliesFlag = 8,
    SingleValueFlag = 128,
};

enum class Endian { Little, Big };

// A number stored in a file with the given byte order, read from any address
// whatever the host's own order.
template <typename T, Endian E>
T read_number(const void* addr) {
    const auto* bytes = static_cast<const uint8_t*>(addr);
    T v = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        v = T(v << 8 | bytes[E == Endian::Big ? i : sizeof(T) - 1 - i]);
    return v;
}

// Rank minus file: 0 on the a1-h8 diagonal, negative below it.
inline int diagonalOffset(Square s) {
    return int(rank_of(s)) - int(file_of(s));
}

// A code of the compressed data: a value or a pair of shorter symbols.
using Symbol = uint16_t;

// One node of the pair tree as the file stores it: the left and right symbol
// in 12 bits each. A leaf has the right symbol 0xFFF and its value in byte 0.
struct SymbolPair {
    uint8_t bytes[3];

    Symbol left() const { return Symbol((bytes[1] & 0xF) << 8 | bytes[0]); }
    Symbol right() const { return Symbol(bytes[2] << 4 | bytes[1] >> 4); }
    bool is_leaf() const { return right() == 0xFFF; }
    uint8_t value() const { return bytes[0]; }
};

// A sample of the sparse index as the file stores it: the block that holds the
// sample position and the position's offset within that block.
struct SparseIndexEntry {
    uint8_t blockBytes[4];
    uint8_t offsetBytes[2];

    uint32_t block() const { return read_number<uint32_t, Endian::Little>(blockBytes); }
    uint16_t offset() const { return read_number<uint16_t, Endian::Little>(offsetBytes); }
};

static_assert(sizeof(SymbolPair) == 3 && sizeof(SparseIndexEntry) == 6,
              "the records overlay the file's bytes");

// Decoding parameters of one side (and one leading-pawn file) of a table. The
// pointers lead into the entry's mapping; the parser has checked that every
// region they open lies inside it.
struct PairsData {
    int flags = 0;
    uint32_t blockSize = 0;
    uint32_t indexSpan = 0;
    int blockCount = 0;
    int maxSymbolLength = 0;
    int minSymbolLength = 0;                 // the value itself for a single-value side
    const uint8_t* lowestSymbols = nullptr;  // little-endian Symbol per code length
    const SymbolPair* symbolTree = nullptr;
    const uint8_t* blockLengths = nullptr;
    int blockLengthCount = 0;
    const SparseIndexEntry* sparseIndex = nullptr;
    int sparseIndexCount = 0;
    const uint8_t* blocks = nullptr;
    const uint8_t* dataEnd = nullptr;  // end of the mapping
    int symbolCount = 0;
    std::vector<uint64_t> base64;
    std::vector<uint8_t> symbolLengths;
    Piece pieceOrder[TBMaxPieces] = {};
    uint64_t groupIndex[TBMaxPieces] = {};
    int groupLength[TBMaxPieces + 1] = {};
    int groupOrder[2] = {};

    // Positions in the table: the multiplier after the last group.
    uint64_t table_size() const {
        int g = 0;
        while (groupLength[g]) ++g;
        return groupIndex[g];
    }
};

enum class TBKind { WDL, DTZ };

// What the WDL and the DTZ entry of one material share.
struct TBEntryBase {
    TBEntryBase() = default;
    TBEntryBase(const TBEntryBase&) = delete;
    TBEntryBase& operator=(const TBEntryBase&) = delete;
    ~TBEntryBase();

    std::atomic<bool> ready{false};
    void* mappedBase = nullptr;
    uint64_t mappedSize = 0;
    Key key = 0;
    Key key2 = 0;
    int pieceCount = 0;
    bool hasPawns = false;
    bool hasUniquePieces = false;
    // The material with the stronger side white, the way the file encodes it.
    int materialCount[PIECE_NB] = {};

    int file_count() const { return hasPawns ? TBMaxFiles : 1; }
};

// A WDL table's decoding data of one side to move (and one leading-pawn file).
struct WDLEntryPiece {
    std::unique_ptr<PairsData> pairs;
};

struct WDLEntryPawn {
    uint8_t pawnCount[2] = {};          // pawns of the leading colour, then of the other
    WDLEntryPiece file[2][TBMaxFiles];  // per side to move, per file
};

// A DTZ table stores one side to move only, so it has one slot, or one per
// file of the leading pawn.
struct DTZFileSlot {
    std::unique_ptr<PairsData> pairs;
    uint16_t valueMapIndex[4] = {};  // Win, Loss, Cursed win, Blessed loss
    uint8_t valueMapLength[4] = {};
};

struct DTZEntryPiece : DTZFileSlot {
    const uint8_t* valueMap = nullptr;
};

struct DTZEntryPawn {
    uint8_t pawnCount[2] = {};
    DTZFileSlot file[TBMaxFiles];
    const uint8_t* valueMap = nullptr;
};

// A pawnless table fills pieceTable and a table with pawns pawnTable; the
// other stays empty.
struct WDLEntry : TBEntryBase {
    static constexpr TBKind kind = TBKind::WDL;
    int side_count() const { return key != key2 ? 2 : 1; }

    std::unique_ptr<PairsData>& pairs(int f, int side) {
        return hasPawns ? pawnTable.file[side][f].pairs : pieceTable[side].pairs;
    }

    WDLEntryPiece pieceTable[2];  // per side to move
    WDLEntryPawn pawnTable;
};

struct DTZEntry : TBEntryBase {
    static constexpr TBKind kind = TBKind::DTZ;
    static int side_count() { return 1; }

    DTZFileSlot& slot(int f) { return hasPawns ? pawnTable.file[f] : pieceTable; }
    const DTZFileSlot& slot(int f) const { return hasPawns ? pawnTable.file[f] : pieceTable; }
    std::unique_ptr<PairsData>& pairs(int f, int) { return slot(f).pairs; }
    const uint8_t*& value_map() { return hasPawns ? pawnTable.valueMap : pieceTable.valueMap; }
    const uint8_t* value_map() const { return hasPawns ? pawnTable.valueMap : pieceTable.valueMap; }

    DTZEntryPiece pieceTable;
    DTZEntryPawn pawnTable;
};

// Index tables shared by the index computation; filled by Tablebases::init.
extern int BelowDiagonalCode[SQUARE_NB];
extern int TriangleCode[SQUARE_NB];
extern int KingPairCode[10][SQUARE_NB];
extern int Binomial[6][SQUARE_NB];
extern int PawnSquareCode[SQUARE_NB];
extern int LeadPawnIndexBase[5][SQUARE_NB];
extern int LeadPawnGroupSize[5][4];

// The registered entries of a material key, or null.
WDLEntry* find_wdl(Key key);
DTZEntry* find_dtz(Key key);

// Makes sure the entry's file is mapped and parsed; null when it is missing
// or corrupt.
template <typename Entry>
const void* map_table_file(Entry& entry, const Position& pos);

// Parses a mapped file's header, after its magic, into the entry. False when
// the header is damaged; the entry is then left unavailable.
template <typename Entry>
bool do_init(Entry& e, const uint8_t* data);

// The stored result of the position in a ready entry with data: a WDLScore for
// a WDL entry, plies for a DTZ entry (0 with CHANGE_STM when the table stores
// the other side to move). A value the data cannot give sets FAIL.
template <typename Entry>
int do_probe_table(const Position& pos, Entry& entry, WDLScore wdl, ProbeState* state);

// The position's index in its WDL table and that table's size; false when no
// table of its material is available. A view into the index computation for
// tests and tools.
bool wdl_index(const Position& pos, uint64_t* index, uint64_t* tableSize);

}  // namespace Tablebases
