/*
 * Finds and reads the files packaged with the program and works out the directory it may write to.
 * Both locations come from an override when one is set, otherwise from the program's own path or
 * the user's environment. The overrides share one mutex, held while a location is chosen but not
 * while a packaged file is read.
 */
#include "services/Files.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace stage {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAppDirectory = "velkor-chess";

// An empty string in either field means that no override is set.
struct Overrides {
    std::mutex mutex;
    std::string packagedRoot;
    std::string writablePath;
};

Overrides& overrides() {
    static auto* o = new Overrides;
    return *o;
}

// Leaves the empty text empty, which is what lets the setters restore the default when given it.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    return dir;
}

// Goes up two levels from the executable: /opt/game/bin/chess gives /opt/game/share/velkor-chess/.
// When the link cannot be read, share/velkor-chess under the current directory is used instead.
std::string defaultPackagedRoot() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) return withSlash((fs::current_path(error) / "share" / kAppDirectory).string());
    return withSlash((program.parent_path().parent_path() / "share" / kAppDirectory)
                         .lexically_normal()
                         .string());
}

std::string homeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return "/tmp";
}

// The XDG base-directory rule: an unset, empty or relative value is ignored.
std::string defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const fs::path base =
        (xdg && xdg[0] == '/') ? fs::path(xdg) : fs::path(homeDirectory()) / ".local" / "share";
    return withSlash((base / kAppDirectory).string());
}

std::optional<std::string> readWhole(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    std::string data;
    char chunk[16384];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) data.append(chunk, got);
    // fread() returns 0 both at the end of the file and on an error, so the stream has to be asked
    // which it was before it is closed. A partly read file counts as a failure.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return data;
}

}  // namespace

std::string packagedRoot() {
    Overrides& o = overrides();
    std::lock_guard lock(o.mutex);
    if (!o.packagedRoot.empty()) return o.packagedRoot;
    // Worked out once, on the first call without an override, and kept even while an override is
    // set later.
    static const std::string found = defaultPackagedRoot();
    return found;
}

void setPackagedRoot(const std::string& directory) {
    Overrides& o = overrides();
    std::lock_guard lock(o.mutex);
    o.packagedRoot = withSlash(directory);
}

std::string fullPathForPackagedFile(const std::string& name) {
    if (name.empty()) return {};
    const std::string path = name.front() == '/' ? name : packagedRoot() + name;
    std::error_code error;
    // Directories and other special files count as missing, and so does a path that cannot be
    // examined.
    return fs::is_regular_file(path, error) ? path : std::string{};
}

bool packagedFileExists(const std::string& name) {
    return !fullPathForPackagedFile(name).empty();
}

std::string readPackagedText(const std::string& name) {
    const std::string path = fullPathForPackagedFile(name);
    if (path.empty()) return {};
    return readWhole(path).value_or(std::string{});
}

// Unlike readPackagedText(), this lets the caller tell an empty file from a missing one.
std::optional<std::vector<std::uint8_t>> readPackagedBytes(const std::string& name) {
    const std::string path = fullPathForPackagedFile(name);
    if (path.empty()) return std::nullopt;
    auto chars = readWhole(path);
    if (!chars) return std::nullopt;
    return std::vector<std::uint8_t>(chars->begin(), chars->end());
}

std::string writablePath() {
    std::string path;
    {
        Overrides& o = overrides();
        std::lock_guard lock(o.mutex);
        // The default is not cached, so a change to XDG_DATA_HOME or HOME takes effect on the next
        // call.
        path = o.writablePath.empty() ? defaultWritablePath() : o.writablePath;
    }
    std::error_code error;
    // The mode is narrowed to the owner only when this call created the directory; an existing one
    // keeps the permissions its user gave it. Errors are not reported here, and the path is
    // returned either way.
    if (fs::create_directories(path, error)) {
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, error);
    }
    return path;
}

void setWritablePath(const std::string& directory) {
    Overrides& o = overrides();
    std::lock_guard lock(o.mutex);
    o.writablePath = withSlash(directory);
}

}  // namespace stage
