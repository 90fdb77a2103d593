// Reads the list of packaged files that the asset build produces, so that the
// tests walk the same entries as the build. Used on the test's own thread.
#pragma once

#include <string>
#include <vector>

namespace assets {

struct Entry {
    std::string kind;  // "image", "sound", "font" or "file"
    std::string path;  // relative to the packaged folder
    int width = 0;     // images only
    int height = 0;
};

// Throws std::runtime_error when the file cannot be read or a line is malformed.
std::vector<Entry> readManifest(const std::string& file);

std::vector<Entry> entriesOfKind(const std::vector<Entry>& all, const std::string& kind);

}  // namespace assets
