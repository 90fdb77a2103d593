/*
 * Judges from the environment and the file system whether a session bus can be found, and runs a
 * callback under a dead bus address when none is.
 */
#include "services/SessionBus.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace stage {

namespace {
constexpr const char* kAddressVariable = "DBUS_SESSION_BUS_ADDRESS";
}  // namespace

bool sessionBusIsThere() {
    const char* address = std::getenv(kAddressVariable);
    // A named address counts as a bus without being tried.
    if (address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    struct stat info {};
    // Only a socket counts; a plain file or folder called "bus" does not.
    return ::stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

void withoutStartingASessionBus(const std::function<void()>& work) {
    if (sessionBusIsThere()) {
        work();
        return;
    }
    // A transport that no library knows: connecting fails without a try.
    ::setenv(kAddressVariable, "disabled:", 1);
    work();
    ::unsetenv(kAddressVariable);
}

}  // namespace stage
