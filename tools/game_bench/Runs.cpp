/*
 * Starts this same program again through the shell and reads its printed figures back from a pipe.
 * The print functions write the lines that runChild parses, so the two sides must keep the same
 * field layout.
 */
#include "Runs.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

namespace bench {
namespace {

std::string ownProgram() {
    std::error_code error;
    // On an error this gives an empty path and does not throw.
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

}  // namespace

std::optional<ChildResults> runChild(const std::string& arguments) {
    std::string command = "'";
    command.append(ownProgram()).append("' ").append(arguments);
    FILE* child = ::popen(command.c_str(), "r");
    if (!child) return std::nullopt;
    ChildResults results;
    bool readable = true;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, child)) {
        std::istringstream line(buffer);
        std::vector<std::string> fields;
        for (std::string field; line >> field;) fields.push_back(field);
        // The number of fields tells the kinds apart: "move_ms 12 0.8312" is a take, "peak_mb
        // 210.5000" a single number.
        if (fields.size() == 3) {
            results.takes[fields[0]].add(fields[1], std::stod(fields[2]));
        } else if (fields.size() == 2) {
            results.numbers[fields[0]] = std::stod(fields[1]);
        } else {
            readable = false;
        }
    }
    // pclose stands first so that it runs, and collects the child, even after an unreadable line.
    if (::pclose(child) != 0 || !readable) return std::nullopt;
    return results;
}

void printTakes(FILE* out, const std::string& figure, const BestTakes& takes) {
    for (const auto& [moment, ms] : takes.takes())
        std::fprintf(out, "%s %s %.4f\n", figure.c_str(), moment.c_str(), ms);
}

void printNumber(FILE* out, const std::string& figure, double number) {
    std::fprintf(out, "%s %.4f\n", figure.c_str(), number);
}

}  // namespace bench
