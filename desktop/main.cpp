// velkor-chess: plays the game in a desktop window. It stands where the
// Android activity stands: it starts the game library, tells it the device,
// package and version, and lets the platform layer run the window.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "app/GameApplication.h"
#include "app/JavaCall.h"
#include "scene/Application.h"
#include "services/Log.h"
#include "services/MainThread.h"

namespace {

constexpr const char* kPackageId = "velkor.chess";

void printUsage() {
    std::printf(
        "Usage: velkor-chess [--log] [--help] [--version]\n"
        "Plays Velkor Chess in a window.\n\n"
        "  --log      show the game's log and the chess engine's output on the terminal\n"
        "  --help     show this help and exit\n"
        "  --version  show the version and exit\n");
}

// A stable id of this installation that reveals nothing of the machine: the
// machine's own id, hashed together with the game's name.
std::string deviceId() {
    std::string machine;
    std::ifstream("/etc/machine-id") >> machine;
    if (machine.empty()) return "desktop";
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : "velkor-chess:" + machine) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// The chess engine writes its search lines to standard output; they are shown
// only with --log.
void silenceStandardOutput() {
    const int sink = ::open("/dev/null", O_WRONLY);
    if (sink < 0) return;
    std::fflush(stdout);
    ::dup2(sink, STDOUT_FILENO);
    ::close(sink);
}

}  // namespace

int main(int argc, char** argv) {
    bool showLog = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            printUsage();
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("velkor-chess %s\n", VELKOR_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--log") == 0) {
            showLog = true;
            continue;
        }
        std::fprintf(stderr, "velkor-chess: unknown option '%s' (try --help)\n", argv[i]);
        return 2;
    }

    stage::setMainThread();
    stage::setLogToTerminal(showLog);
    if (!showLog) silenceStandardOutput();

    stage::Application* application = velkor_app_init(nullptr);
    JavaCall::handlerCallC(ANDROID_EVENT_DEVICE_ID, deviceId());
    JavaCall::handlerCallC(ANDROID_EVENT_PACKAGE_ID, kPackageId);
    JavaCall::handlerCallC(ANDROID_EVENT_APP_VERSION, VELKOR_VERSION);
    const int status = application->run();

    // Worker threads (a search, a request) may still be running; the store
    // has committed every write, so the process ends here without waiting.
    std::fflush(nullptr);
    std::_Exit(status);
}
