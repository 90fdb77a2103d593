#pragma once

// Random numbers: a seedable uniform source for play (safe from any thread;
// one seed gives one sequence) and a secure source for anything secret.

#include <cstddef>
#include <cstdint>

namespace stage {

// Restarts the uniform source from this seed. Unseeded, it starts from the
// secure source.
void seedRandom(std::uint64_t seed);
// A uniform integer in [min, max], both ends included; min when max < min.
int randomInt(int min, int max);
// A uniform real in [min, max); min when max <= min.
double randomReal(double min, double max);

// Fills the buffer from the operating system's secure source; false when the
// source failed (the buffer is then not to be used).
bool secureRandomBytes(void* buffer, std::size_t length);
// A secure random 64-bit number; ends the process if the source fails.
std::uint64_t secureRandom64();

}  // namespace stage
