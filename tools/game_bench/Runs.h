// Runs of this program in a fresh process each: a first start, or a scripted
// game whose every take is cold (the first use of each picture and font in
// the process included). A child prints its results as lines
// "<figure> <moment> <ms>" or "<figure> <number>".
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Measure.h"

namespace bench {

struct ChildResults {
    // Per figure, the child's takes by moment.
    std::map<std::string, BestTakes> takes;
    // Per figure, a single number ("start_ms", "peak_mb").
    std::map<std::string, double> numbers;
};

// Runs this program with `arguments` and reads its results; nothing when it
// failed (its own message is on standard error).
std::optional<ChildResults> runChild(const std::string& arguments);

// Prints results for the parent to read.
void printTakes(FILE* out, const std::string& figure, const BestTakes& takes);
void printNumber(FILE* out, const std::string& figure, double number);

}  // namespace bench
