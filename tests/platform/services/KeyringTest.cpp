// Runs inside a private session bus with an unlocked keyring of its own (see
// CMakeLists.txt), so the credentials reach a real secret service.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "services/CredentialStore.h"
#include "services/Log.h"

namespace stage {
namespace {

// True when some file under the directory holds the text as it stands.
bool anyFileHolds(const std::filesystem::path& root, const std::string& text) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        if (content.str().find(text) != std::string::npos) return true;
    }
    return false;
}

TEST(CredentialStoreWithAKeyring, APasswordComesBackFromTheKeyringNotFromMemory) {
    // The bus is unusable while the store is made: a store that reached for
    // the service this early would fall back to memory and fail below.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address) GTEST_SKIP() << "needs the private session bus that its test entry sets up";
    const std::string bus = address;
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
    CredentialStore writer;
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);

    LogCapture capture;
    writer.setCredential("PASS_PLAY_NOW_CHECKERS", "s3cr\xC3\xA9t \"quoted\"");
    EXPECT_TRUE(writer.isProtected());

    CredentialStore reader;  // a store with nothing in memory
    EXPECT_EQ(reader.getCredential("PASS_PLAY_NOW_CHECKERS"), "s3cr\xC3\xA9t \"quoted\"");
    EXPECT_EQ(reader.getCredential("PASS_PLAY_NOW"), "");

    EXPECT_FALSE(anyFileHolds(std::getenv("HOME"), "s3cr\xC3\xA9t"));

    writer.setCredential("PASS_PLAY_NOW_CHECKERS", "second");
    EXPECT_EQ(reader.getCredential("PASS_PLAY_NOW_CHECKERS"), "second");
    reader.removeCredential("PASS_PLAY_NOW_CHECKERS");
    EXPECT_EQ(writer.getCredential("PASS_PLAY_NOW_CHECKERS"), "");
    EXPECT_TRUE(capture.lines().empty());
}

}  // namespace
}  // namespace stage
