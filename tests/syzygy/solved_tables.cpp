/*
 * Solves five small endings once per program, writes them as table files, and turns their
 * placements into lists and FEN text for the tests. The single SolvedTables object makes its
 * directories when first asked for and removes them when the program ends. The accessors dir(),
 * stats() and solver() all go through solve(), which does its work on the first call only.
 */
#include "solved_tables.h"

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <stdexcept>

namespace tbtest {

SolvedTables& SolvedTables::get() {
    static SolvedTables tables;
    return tables;
}

SolvedTables::SolvedTables() {
    // The process id keeps test programs that run at the same time out of each other's files.
    root = (std::filesystem::current_path() / ("syzygy-tables-" + std::to_string(::getpid())))
               .string();
    tableDir = root + "/solved";
    std::filesystem::create_directories(tableDir);
}

void SolvedTables::solve() {
    if (!solvers.empty()) return;
    // promoted points into this vector, so room for all five is reserved; growing it for the pawn
    // could move the other four. The pawn comes last because its solver takes the pieces it can
    // promote to.
    solvers.reserve(5);
    for (char piece : {'Q', 'R', 'B', 'N'}) solvers.emplace_back(piece);
    const EndgameSolver* promoted[4] = {};
    for (size_t i = 0; i < 4; ++i) promoted[i] = &solvers[i];
    solvers.emplace_back('P', promoted);

    for (const EndgameSolver& s : solvers) {
        const auto st = write_solved_ending(s, tableDir);
        sideStats.insert(sideStats.end(), st.begin(), st.end());
    }
}

SolvedTables::~SolvedTables() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

const std::string& SolvedTables::dir() {
    solve();
    return tableDir;
}

const std::vector<SideStats>& SolvedTables::stats() {
    solve();
    return sideStats;
}

const EndgameSolver& SolvedTables::solver(char piece) {
    solve();
    for (const EndgameSolver& s : solvers)
        if (s.piece() == piece) return s;
    throw std::logic_error("no such ending");
}

std::string SolvedTables::scratch_dir(const std::string& name) const {
    std::string dir = root + "/" + name;
    // Using a name again wipes the earlier directory, so a test must not pass "solved", where the
    // finished tables lie.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::string fen_of(char piece, const Placement& p, bool flipped) {
    char board[64];
    std::fill(board, board + 64, '.');
    // XOR with 56 flips the rank and keeps the file: c3 (18) becomes c6 (42).
    const int m = flipped ? 56 : 0;
    auto colour = [&](char c, bool white) {
        return white != flipped ? char(std::toupper(c)) : char(std::tolower(c));
    };
    board[p.wk ^ m] = colour('K', true);
    board[p.piece ^ m] = colour(piece, true);
    board[p.bk ^ m] = colour('K', false);

    std::string fen;
    for (int r = 7; r >= 0; --r) {
        int empty = 0;
        for (int f = 0; f < 8; ++f) {
            const char c = board[r * 8 + f];
            if (c == '.') {
                ++empty;
                continue;
            }
            if (empty) fen += char('0' + empty);
            empty = 0;
            fen += c;
        }
        if (empty) fen += char('0' + empty);
        if (r) fen += '/';
    }
    const bool whiteToMove = bool(p.whiteToMove) != flipped;
    return fen + (whiteToMove ? " w - - 0 1" : " b - - 0 1");
}

std::vector<Placement> legal_placements(const EndgameSolver& solver) {
    std::vector<Placement> out;
    // The order is fixed, black to move first, so an index means the same placement in every call
    // for an ending.
    for (int stm = 0; stm < 2; ++stm)
        for (int wk = 0; wk < 64; ++wk)
            for (int x = 0; x < 64; ++x)
                for (int bk = 0; bk < 64; ++bk)
                    if (const Placement p{stm, wk, x, bk}; solver.legal(p)) out.push_back(p);
    return out;
}

}  // namespace tbtest
