#include "services/OpenUrl.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "services/Log.h"

namespace stage {
namespace {

constexpr std::size_t kLongestUrl = 8192;

std::mutex openerMutex;
std::string opener = "xdg-open";  // guarded by openerMutex

bool startsWithNoCase(const std::string& text, const char* prefix) {
    const std::size_t n = std::strlen(prefix);
    if (text.size() < n) return false;
    return std::equal(prefix, prefix + n, text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

// Only web addresses, in one piece, go to the opener: no other scheme, no
// blanks or control characters, and nothing that an opener could take as an
// option of its own.
bool acceptable(const std::string& url) {
    if (url.size() > kLongestUrl) return false;
    if (!startsWithNoCase(url, "http://") && !startsWithNoCase(url, "https://")) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
    });
}

}  // namespace

bool openUrl(const std::string& url) {
    if (!acceptable(url)) {
        log("openUrl: refused \"%s\": only plain http and https addresses are opened", url.c_str());
        return false;
    }
    std::string program;
    {
        std::lock_guard lock(openerMutex);
        program = opener;
    }
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        log("openUrl: cannot start %s: %s", program.c_str(), std::strerror(error));
        return false;
    }
    // Nobody waits for the browser; this only keeps the finished child from lingering.
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

void setUrlOpener(const std::string& program) {
    std::lock_guard lock(openerMutex);
    opener = program.empty() ? "xdg-open" : program;
}

}  // namespace stage
