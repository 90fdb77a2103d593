// Writes endgame table files for the reader's tests: real compressed tables of
// solved three-piece endings, and small tables of bigger endings whose sides
// each hold one value, for checking the index computation. Written from the
// file format alone; shares nothing with the engine's reader.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "endgame_solver.h"

namespace tbtest {

enum PieceCode : int { WP = 1, WN, WB, WR, WQ, WK, BP = 9, BN, BB, BR, BQ, BK };

// One side to move (and leading-pawn file) of a table.
struct SideLayout {
    std::vector<int> pieceOrder;  // piece codes in the order the index encodes them
    int groupOrder[2] = {0, 15};
    int flags = 0;        // distance tables: side stored, value map, plies
    bool single = false;  // every position holds singleValue
    int singleValue = 0;
    std::vector<uint8_t> values;  // one per index otherwise
};

struct TableLayout {
    bool dtz = false;
    bool split = false;  // the material is not symmetric
    bool pawns = false;
    std::vector<std::vector<SideLayout>> files;  // per file, per side
    // Distance tables with a value map: per file the maps for Win, Loss,
    // Cursed win and Blessed loss.
    std::vector<std::array<std::vector<uint8_t>, 4>> valueMaps;
    int blockSizeBits = 6;
    int indexSpanBits = 7;
};

// What the compression of one side produced.
struct SideStats {
    int symbols = 0;
    int pairSymbols = 0;
    int shortestCode = 0;
    int longestCode = 0;
    int blocks = 0;
    int sparseEntries = 0;
};

// The file's bytes; `stats` receives one entry per compressed side.
std::vector<uint8_t> encode_table(const TableLayout& layout, std::vector<SideStats>* stats);

void write_file(const std::string& path, const std::vector<uint8_t>& bytes);

// The WDL and DTZ tables of a solved ending as files KXvK.rtbw and KXvK.rtbz
// in dir. Each ending gets its own choices of encoding order, stored side and
// value map, so that together they reach every part of the format.
std::vector<SideStats> write_solved_ending(const EndgameSolver& solver, const std::string& dir);

// A WDL table of any material whose every side holds the draw value. `order`
// lists the pieces of one side in encoding order (the stronger side white);
// with pawns on both sides the second group is the other colour's pawns.
void write_flat_wdl_table(const std::string& path, const std::vector<int>& order, bool split,
                          bool bothPawns);

// A table of pawnless material whose every side holds `value`: a WDL table
// with both sides, or a DTZ table of the side and flags given.
void write_flat_table(const std::string& path, const std::vector<int>& order, bool distance,
                      int value, int flags);

}  // namespace tbtest
