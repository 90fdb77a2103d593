// The game names its packaged files in its resource constants, and the asset
// build makes them from its manifest; the two lists must agree.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Manifest.h"
#include "app/ResourcePaths.h"

namespace {

// In the same order, and with the avatar and piece patterns filled in.
TEST(PackagedFiles, TheBuildMakesExactlyTheFilesThatTheGameNames) {
    std::vector<std::string> named;
    for (const char* path : res::kAssetPaths) {
        if (std::string(path).find('%') == std::string::npos) {
            named.emplace_back(path);
        }
    }
    std::vector<std::string> made;
    for (const auto& entry : assets::readManifest(VELKOR_ASSET_MANIFEST)) {
        if (entry.path != "config/text_en.json") {
            made.push_back(entry.path);
        }
    }
    EXPECT_EQ(made, named);

    char path[128];
    for (int avatar = 0; avatar <= 8; ++avatar) {
        std::snprintf(path, sizeof path, res::kAvatarPattern, avatar);
        EXPECT_NE(std::find(made.begin(), made.end(), path), made.end()) << path;
    }
    for (const char* type : {"P", "N", "B", "R", "Q", "K"}) {
        for (const char* team : {"W", "B"}) {
            std::snprintf(path, sizeof path, res::kPiecePattern, type, team);
            EXPECT_NE(std::find(made.begin(), made.end(), path), made.end()) << path;
        }
    }
}

}  // namespace
