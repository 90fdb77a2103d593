// Settings read once per process: the client key and where credentials live are fixed before
// any test runs.
#include <cstdlib>

#include "ClientFixture.h"
#include "services/CredentialStore.h"

namespace {
const bool configured = [] {
    ::setenv("VELKOR_CLIENT_KEY", kTestClientKey, 1);
    ::setenv("VELKOR_GAME_SERVER_HOST", "game.velkor-chess.invalid", 1);
    stage::CredentialStore::useMemoryOnly();
    return true;
}();
}  // namespace
