// Internal consistency checks of the engine. They guard programming errors,
// never user input, and stay active in every build: a failed check names the
// condition and where it failed, then ends the process. The failing path lives
// out of line so that a check costs one predictable branch.
#pragma once

namespace Engine {

[[noreturn, gnu::cold, gnu::noinline]] void checkFailed(const char* file, int line,
                                                        const char* function,
                                                        const char* condition);

}  // namespace Engine

#define ENGINE_CHECK(cond)                        \
    (__builtin_expect(static_cast<bool>(cond), 1) \
         ? static_cast<void>(0)                   \
         : ::Engine::checkFailed(__FILE__, __LINE__, __func__, #cond))

// A check whose report names a fixed text in place of the condition.
#define ENGINE_CHECK_MSG(cond, text)              \
    (__builtin_expect(static_cast<bool>(cond), 1) \
         ? static_cast<void>(0)                   \
         : ::Engine::checkFailed(__FILE__, __LINE__, __func__, text))
