/*
 * Serves random numbers from two sources: one Mersenne Twister engine shared behind a mutex, and
 * the system's getrandom. The engine takes its first seed from getrandom unless seedRandom came
 * earlier.
 */
#include "services/Random.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>

namespace stage {
namespace {

struct UniformSource {
    std::mutex mutex;
    std::mt19937_64 engine;
    bool seeded = false;

    // The caller must hold the mutex, as both the seeding and the engine change state.
    std::uint64_t next() {
        if (!seeded) {
            engine.seed(secureRandom64());
            seeded = true;
        }
        return engine();
    }
};

UniformSource& source() {
    static auto* s = new UniformSource;
    return *s;
}

// An unbiased draw below bound (bound > 0), by rejecting the short last block.
std::uint64_t below(UniformSource& s, std::uint64_t bound) {
    // The last value that completes a whole block of bound values. For bound 10 the 2^64 possible
    // draws leave 6 over, so the top 6 are redrawn; for bound 8 nothing is left over and the limit
    // is UINT64_MAX.
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % bound + 1) % bound;
    std::uint64_t x = 0;
    do {
        x = s.next();
    } while (x > limit);
    return x % bound;
}

}  // namespace

void seedRandom(std::uint64_t seed) {
    UniformSource& s = source();
    std::lock_guard lock(s.mutex);
    s.engine.seed(seed);
    s.seeded = true;
}

int randomInt(int min, int max) {
    if (max <= min) return min;
    // Widened before subtracting, because the full int range has 2^32 values, more than an int
    // holds. From -2 to 3 the span is 6.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
    UniformSource& s = source();
    std::lock_guard lock(s.mutex);
    return static_cast<int>(static_cast<std::int64_t>(min) +
                            static_cast<std::int64_t>(below(s, span)));
}

double randomReal(double min, double max) {
    // Written as a negation so that a NaN bound also returns min.
    if (!(max > min)) return min;
    UniformSource& s = source();
    std::uint64_t bits = 0;
    {
        std::lock_guard lock(s.mutex);
        bits = s.next();
    }
    // 53 random bits give a uniform fraction in [0, 1).
    const double fraction = static_cast<double>(bits >> 11) * 0x1.0p-53;
    const double value = min + (max - min) * fraction;
    // Rounding can bring the sum up to max itself, which the half-open range excludes.
    return value < max ? value : min;
}

bool secureRandomBytes(void* buffer, std::size_t length) {
    auto* out = static_cast<unsigned char*>(buffer);
    while (length > 0) {
        const ssize_t got = getrandom(out, length, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // getrandom may deliver fewer bytes than asked, so the loop goes on with the rest.
        out += got;
        length -= static_cast<std::size_t>(got);
    }
    return true;
}

std::uint64_t secureRandom64() {
    std::uint64_t value = 0;
    if (!secureRandomBytes(&value, sizeof value)) {
        std::fputs("The system's secure random source failed.\n", stderr);
        std::abort();
    }
    return value;
}

}  // namespace stage
