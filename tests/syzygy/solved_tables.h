// The solved endings and their table files, made once per test program in a
// directory of its own under the working directory (the build tree) and
// removed when the program ends. Tests run on one thread.
#pragma once

#include <string>
#include <vector>

#include "endgame_solver.h"
#include "table_writer.h"

namespace tbtest {

class SolvedTables {
  public:
    static SolvedTables& get();

    // The endings are solved and written on first use of these three.
    const EndgameSolver& solver(char piece);
    // The directory holding KQvK, KRvK, KBvK, KNvK and KPvK, both kinds.
    const std::string& dir();
    const std::vector<SideStats>& stats();

    // A fresh directory for a test's own files.
    std::string scratch_dir(const std::string& name) const;

    ~SolvedTables();

  private:
    SolvedTables();
    void solve();

    std::string root, tableDir;
    std::vector<EndgameSolver> solvers;
    std::vector<SideStats> sideStats;
};

// The FEN text of a placement; flipped exchanges the colours (the board turned
// top to bottom, the side to move exchanged).
std::string fen_of(char piece, const Placement& p, bool flipped);

// Every legal placement of the ending.
std::vector<Placement> legal_placements(const EndgameSolver& solver);

}  // namespace tbtest
