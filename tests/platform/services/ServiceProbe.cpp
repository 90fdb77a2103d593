// A separate process for the services' tests: it writes to the store in a loop
// until it is killed, opens a store under conditions that the test process
// itself cannot take on (another user, a file size limit), or leaves with a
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

// Counts on from the stored count and reports each write once it has returned.
int writeUntilKilled(const char* path) {
    stage::UserDefault store(path);
    for (int i = store.getIntegerForKey("count", -1) + 1;; ++i) {
        store.setStringForKey(numbered("k", i % 50), std::to_string(i));
        store.setIntegerForKey("count", i);
        std::printf("%d\n", i);
        std::fflush(stdout);
    }
}

// Writes a few values and prints what the store made of it.
int writeAndReport(const char* path) {
    stage::LogCapture capture;
    stage::UserDefault store(path);
    for (int i = 0; i < 200; ++i) store.setStringForKey(numbered("big", i), std::string(500, 'x'));
    store.setStringForKey("after", "kept");
    std::printf("persistent=%d after=%s\n", store.isPersistent() ? 1 : 0,
                store.getStringForKey("after").c_str());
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
    if (mode == "write-until-killed") return writeUntilKilled(argv[2]);
    if (mode == "as-nobody") {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 3;
        return writeAndReport(argv[2]);
    }
    if (mode == "size-limit" && argc == 4) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t limit = std::strtoull(argv[3], nullptr, 10);
        const rlimit r{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &r) != 0) return 3;
        return writeAndReport(argv[2]);
    }
    return 2;
}
