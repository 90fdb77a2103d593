/*
 * Puts a small shell script in the place of the program that opens addresses and checks what
 * openUrl() passes to it. The script runs as a process of its own and leaves its arguments in a
 * file, for which seen() waits. Refused addresses and an opener that cannot start are judged by
 * the false result and the logged lines.
 */
#include "services/OpenUrl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "TempDir.h"
#include "services/Log.h"

namespace stage {
namespace {

namespace fs = std::filesystem;

class UrlOpening : public ::testing::Test {
  protected:
    void SetUp() override {
        // A stand-in opener that records how many arguments it got and each one.
        std::ofstream script(opener);
        // The script writes to a temporary name and renames it, so seen() cannot read a
        // half-written file.
        script << "#!/bin/sh\nout=" << dir.file("seen") << "\n"
               << "printf '%s\\n' \"$#\" \"$@\" > \"$out.tmp\" && mv \"$out.tmp\" \"$out\"\n";
        script.close();
        fs::permissions(opener, fs::perms::owner_all);
        setUrlOpener(opener);
    }
    // The opener is a process-wide setting and the script is about to be deleted, so it is reset.
    void TearDown() override { setUrlOpener(""); }

    std::string seen() const {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!fs::exists(dir.file("seen")) && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::ifstream in(dir.file("seen"));
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }

    testing::TempDir dir;
    std::string opener = dir.file("opener");
};

TEST_F(UrlOpening, TheAddressReachesTheOpenerAsOneArgumentThatNoShellReads) {
    // A shell reading this address would create the file "pwned" or split it at the semicolon.
    const std::string url =
        "https://example.com/a?b=1&c=$(touch${IFS}" + dir.file("pwned") + ")`id`;x|y";
    ASSERT_TRUE(openUrl(url));
    EXPECT_EQ(seen(), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(dir.file("pwned")));
}

TEST_F(UrlOpening, AnythingButAPlainWebAddressIsRefused) {
    LogCapture capture;
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "-h", "",
                            "https://example.com/a b", "http://example.com/\n--help"}) {
        EXPECT_FALSE(openUrl(url)) << url;
    }
    // Six refusals give six lines, one each.
    EXPECT_EQ(capture.lines().size(), 6u);
    ASSERT_TRUE(openUrl("HTTP://example.com/"));
    EXPECT_EQ(seen(), "1\nHTTP://example.com/\n");
}

TEST_F(UrlOpening, AMissingOpenerIsReportedNotFatal) {
    setUrlOpener(dir.file("no-such-program"));
    LogCapture capture;
    EXPECT_FALSE(openUrl("https://example.com/"));
    EXPECT_TRUE(capture.containsPart("cannot start"));
}

}  // namespace
}  // namespace stage
