/*
 * Checks where the program looks for its packaged files and where it writes its own data. Both
 * locations are settings of the whole process: the tests first check the place derived from the
 * program's path or the environment, then an override pointing into a temporary folder.
 */
#include "services/Files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "TempDir.h"

namespace stage {
namespace {

namespace fs = std::filesystem;

TEST(PackagedFiles, AreFoundBesideTheProgramUnlessTheTestSaysOtherwise) {
    // The link names the running binary, so the expected root follows from it: /x/bin/tests gives
    // /x/share/velkor-chess/.
    const fs::path program = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(
        packagedRoot(),
        (program.parent_path().parent_path() / "share/velkor-chess/").lexically_normal().string());

    testing::TempDir dir;
    fs::create_directories(dir.path() / "config");
    const std::string text = R"({"ConfigClient":{"txt_yes":"Yes"}})";
    std::ofstream(dir.path() / "config/text_en.json") << text;
    setPackagedRoot(dir.path().string());
    EXPECT_EQ(fullPathForPackagedFile("config/text_en.json"), dir.file("config/text_en.json"));
    EXPECT_EQ(readPackagedText("config/text_en.json"), text);
    EXPECT_EQ(readPackagedBytes("config/text_en.json"),
              std::vector<std::uint8_t>(text.begin(), text.end()));
    EXPECT_EQ(fullPathForPackagedFile("config/missing.json"), "");
    EXPECT_EQ(readPackagedText("config/missing.json"), "");
    // The byte reader reports a missing file as no value, while the text reader gives an empty
    // string.
    EXPECT_FALSE(readPackagedBytes("config/missing.json"));
    EXPECT_FALSE(packagedFileExists("config"));  // a directory is no file
    setPackagedRoot("");
}

TEST(WritablePath, FollowsTheXdgDataDirectoryAndIsCreated) {
    testing::TempDir dir;
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copies are kept because setenv may invalidate the pointers from getenv; the pointers
    // themselves serve below only to tell set from unset.
    const std::string keepXdg = savedXdg ? savedXdg : "";
    const std::string keepHome = savedHome ? savedHome : "";

    setenv("XDG_DATA_HOME", dir.file("xdg").c_str(), 1);
    EXPECT_EQ(writablePath(), dir.file("xdg/velkor-chess/"));
    EXPECT_TRUE(fs::is_directory(dir.file("xdg/velkor-chess")));

    // A relative value is not a base directory; the home's default is used.
    setenv("XDG_DATA_HOME", "relative/dir", 1);
    setenv("HOME", dir.file("home").c_str(), 1);
    EXPECT_EQ(writablePath(), dir.file("home/.local/share/velkor-chess/"));

    setWritablePath(dir.file("override"));
    EXPECT_EQ(writablePath(), dir.file("override/"));
    setWritablePath("");

    // A variable that was unset is removed again rather than set to empty, since the two are
    // different states.
    savedXdg ? setenv("XDG_DATA_HOME", keepXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    savedHome ? setenv("HOME", keepHome.c_str(), 1) : unsetenv("HOME");
}

}  // namespace
}  // namespace stage
