// A separate process for the services' tests: it writes to the store in a loop
// until it is killed, owns the store while another copy opens it, opens a store under conditions
// that the test process itself cannot take on (another user, a file size limit), or leaves with a
// request still open.

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <chrono>
#include <thread>

#include "services/HttpClient.h"
#include "services/Log.h"
#include "services/UserDefault.h"

namespace {

std::string numbered(const char* prefix, int n) {
    std::string key = prefix;
    key += std::to_string(n);
    return key;
}

// Counts on from the stored count and reports each step once it has returned;
// a step writes a value and the count, one by one or `together` in one call.
int writeUntilKilled(const char* path, bool together) {
    stage::UserDefault store(path);
    for (int i = store.getIntegerForKey("count", -1) + 1;; ++i) {
        if (together) {
            store.setValues({{numbered("k", i % 50), std::to_string(i)}, {"count", i}});
        } else {
            store.setStringForKey(numbered("k", i % 50), std::to_string(i));
            store.setIntegerForKey("count", i);
        }
        std::printf("%d\n", i);
        std::fflush(stdout);
    }
}

// A running game that owns the store and is idle: it writes the count up to
// `last`, reporting each step, and then waits to be killed.
int ownUntilKilled(const char* path, int last) {
    stage::UserDefault store(path);
    for (int i = 0; i <= last; ++i) {
        store.setIntegerForKey("count", i);
        std::printf("%d\n", i);
        std::fflush(stdout);
    }
    for (;;) pause();
}

// Writes a few values, short and long in turn, one by one or `together` in
// groups of twenty, and prints what the store made of it: whether it still
// writes to the file, and whether every value still reads as written.
int writeAndReport(const char* path, bool together) {
    constexpr int kValues = 200;
    constexpr int kGroup = 20;
    const auto valueOf = [](int i) { return std::string(i % 4 == 3 ? 1500 : 500, 'x'); };
    stage::LogCapture capture;
    stage::UserDefault store(path);
    stage::UserDefault::Entries group;
    for (int i = 0; i < kValues; ++i) {
        const std::string key = numbered("big", i);
        if (!together) {
            store.setStringForKey(key, valueOf(i));
            continue;
        }
        group.emplace_back(key, valueOf(i));
        if (group.size() == kGroup) {
            store.setValues(group);
            group.clear();
        }
    }
    store.setStringForKey("after", "kept");
    int intact = 0;
    for (int i = 0; i < kValues; ++i)
        intact += store.getStringForKey(numbered("big", i)) == valueOf(i);
    std::printf("persistent=%d after=%s intact=%d\n", store.isPersistent() ? 1 : 0,
                store.getStringForKey("after").c_str(), intact);
    for (const auto& line : capture.lines()) std::printf("log: %s\n", line.text.c_str());
    return 0;
}

// Returns from main while the process-wide client still waits for an answer.
int leaveDuringARequest(const char* url) {
    stage::HttpClient::getInstance().send(
        {.method = stage::HttpMethod::get, .url = url, .tag = {}, .body = {}, .onResponse = {}});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string mode = argv[1];
    if (mode == "leave-during-request") return leaveDuringARequest(argv[2]);
    if (mode == "write-until-killed") return writeUntilKilled(argv[2], false);
    if (mode == "write-together-until-killed") return writeUntilKilled(argv[2], true);
    if (mode == "own-until-killed") return ownUntilKilled(argv[2], 4);
    if (mode == "as-nobody") {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 3;
        return writeAndReport(argv[2], false);
    }
    if ((mode == "size-limit" || mode == "size-limit-together") && argc == 4) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t limit = std::strtoull(argv[3], nullptr, 10);
        const rlimit r{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &r) != 0) return 3;
        return writeAndReport(argv[2], mode == "size-limit-together");
    }
    return 2;
}
