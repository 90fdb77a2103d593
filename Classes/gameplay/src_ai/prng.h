// A small xorshift64* generator: fast, with a period of 2^64 - 1, and fully
// determined by its seed, so the tables built from it are the same on every
// run and every processor. Each user owns its own instance.
#pragma once

#include <cstdint>

#include "check.h"

class PRNG {
  public:
    explicit PRNG(uint64_t seed) : s(seed) { ENGINE_CHECK(seed); }

    template <typename T>
    T rand() {
        return T(rand64());
    }

    // About one bit in eight set: a good start for magic multipliers.
    template <typename T>
    T sparse_rand() {
        return T(rand64() & rand64() & rand64());
    }

  private:
    uint64_t rand64() {
        s ^= s >> 12;
        s ^= s << 25;
        s ^= s >> 27;
        return s * 2685821657736338717ULL;
    }

    uint64_t s;
};
