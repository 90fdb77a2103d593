#pragma once

// Where the game's files are: the files packaged with it (found from the
// program's own location) and the writable directory for what it keeps.
// Safe from any thread; the overrides are for tests and tools.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace stage {

// The directory of packaged files with a trailing slash: the override, or
// <directory of the running program>/../share/velkor-chess/.
std::string packagedRoot();
// Makes packaged files come from this directory; the empty text restores the default.
void setPackagedRoot(const std::string& directory);

// The full path of a packaged file named relative to the packaged root (an
// absolute name stays as it is); the empty text when no such file exists.
std::string fullPathForPackagedFile(const std::string& name);
bool packagedFileExists(const std::string& name);
// The whole packaged file as text; the empty text when it is missing or unreadable.
std::string readPackagedText(const std::string& name);
// The whole packaged file as bytes; nothing when it is missing or unreadable.
std::optional<std::vector<std::uint8_t>> readPackagedBytes(const std::string& name);

// The writable directory with a trailing slash, created on first use:
// $XDG_DATA_HOME/velkor-chess/, or ~/.local/share/velkor-chess/.
std::string writablePath();
// Makes the writable directory this one; the empty text restores the default.
void setWritablePath(const std::string& directory);

}  // namespace stage
