/*
 * Parses a text manifest of whitespace-separated fields, one entry per line, skipping empty lines
 * and those starting with '#'. Entries keep the order of the file, also after filtering by kind.
 */
#include "Manifest.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace assets {

std::vector<Entry> readManifest(const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        throw std::runtime_error("cannot read " + file);
    }
    std::vector<Entry> entries;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        Entry entry;
        fields >> entry.kind >> entry.path;
        if (entry.kind == "image") {
            fields >> entry.width >> entry.height;
        }
        // A missing or non-numeric field puts the stream in a failed state: "image a.png 50" is
        // rejected because it has no height. Fields beyond the expected ones are ignored.
        if (!fields || entry.path.empty()) {
            throw std::runtime_error("malformed manifest line: " + line);
        }
        entries.push_back(entry);
    }
    return entries;
}

std::vector<Entry> entriesOfKind(const std::vector<Entry>& all, const std::string& kind) {
    std::vector<Entry> chosen;
    for (const auto& entry : all) {
        if (entry.kind == kind) {
            chosen.push_back(entry);
        }
    }
    return chosen;
}

}  // namespace assets
