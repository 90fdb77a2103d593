/*
 * Prints a failed check to stderr, then aborts.
 */
#include "check.h"

#include <cstdio>
#include <cstdlib>

void Engine::checkFailed(const char* file, int line, const char* function, const char* condition) {
    std::fprintf(stderr, "%s:%d: %s: Check `%s' failed.\n", file, line, function, condition);
    // Flushed first because abort() need not flush streams.
    std::fflush(stderr);
    std::abort();
}
