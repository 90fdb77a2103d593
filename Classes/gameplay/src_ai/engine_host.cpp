/*
 * Engine::host() hands out the installed host, or a private fallback while the pointer is null, so
 * callers need no null check.
 */
#include "engine_host.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <random>

namespace {

class StandInHost final : public EngineHost {
  public:
    void log(const char* format, ...) override {
        va_list args;
        va_start(args, format);
        std::vfprintf(stderr, format, args);
        va_end(args);
        std::fputc('\n', stderr);
    }

    int randomInt(int low, int high) override {
        // Drawing a number changes the generator's state, so threads must take turns; low must not
        // exceed high.
        const std::lock_guard<std::mutex> lock(mutex);
        return std::uniform_int_distribution<int>(low, high)(generator);
    }

    int64_t nowMillis() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    void setSuggestMove(Move) override {}
    void setBestMoveComputer(Move) override {}

  private:
    std::mutex mutex;
    std::mt19937 generator{std::random_device{}()};
};

StandInHost& standIn() {
    // Built on the first call that finds no host; the language guarantees a single construction
    // even when threads race here.
    static StandInHost h;
    return h;
}

// Not owned, and read without a lock, so set it before other threads call host().
EngineHost* installed = nullptr;

}  // namespace

void Engine::setHost(EngineHost* host) {
    installed = host;
}

EngineHost& Engine::host() {
    return installed ? *installed : standIn();
}
