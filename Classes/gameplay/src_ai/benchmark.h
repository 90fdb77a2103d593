// The benchmark: a fixed list of test positions and the turning of a short
// request into the commands a benchmark run executes (option settings,
// position set-ups and searches). Executing them is the caller's business.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

class Position;

// Arguments, each optional: table size in MB, threads, limit, position
// source ("default", "current" or a file name) and limit type ("depth").
std::vector<std::string> setup_bench(const Position& current, std::istream& is);
