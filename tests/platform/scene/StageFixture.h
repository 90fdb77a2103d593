/*
 * Gives each test its own files, package root and empty running scene, and takes them down again.
 * SetUp writes the files before it sets the root and starts Headless, so a test can load them at
 * once; TearDown ends Headless first, while the folder still exists, then clears the root. Tests
 * reach this state through stage(), scene() and dir().
 */
#pragma once

// A headless stage for tests: a running scene on a virtual clock, with a few
// plain pictures and a font packaged in a temporary folder.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../services/TempDir.h"
#include "TestPictures.h"
#include "scene/Director.h"
#include "scene/Headless.h"
#include "scene/Scene.h"
#include "services/Files.h"

namespace stage::testing {

class StageTest : public ::testing::Test {
  public:
    static constexpr const char* kFont = "fonts/plain.ttf";
    static constexpr const char* kWhite = "img/white.bmp";  // 40 x 20
    static constexpr const char* kFrame = "img/frame.bmp";  // 30 x 30, red corners

  protected:
    void SetUp() override {
        writePicture(dir_.file(kWhite), 40, 20, [](int, int) { return Rgb{255, 255, 255}; });
        writePicture(dir_.file(kFrame), 30, 30, [](int x, int y) {
            const bool corner = (x < 10 || x >= 20) && (y < 10 || y >= 20);
            return corner ? Rgb{255, 0, 0} : Rgb{0, 0, 255};
        });
        const std::filesystem::path font =
            "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf";
        std::filesystem::create_directories(dir_.path() / "fonts");
        // Without the font on the machine the copy is skipped and setup goes on, but kFont then
        // names no file.
        if (std::filesystem::exists(font))
            std::filesystem::copy_file(font, dir_.file(kFont),
                                       std::filesystem::copy_options::overwrite_existing);
        setPackagedRoot(dir_.path().string());
        headless_ = std::make_unique<Headless>(Size(720, 1280));
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
        headless_->frame();
    }

    void TearDown() override {
        headless_.reset();
        setPackagedRoot("");
    }

    Headless& stage() { return *headless_; }
    // Holds no reference: after replaceScene it still gives the first scene, which may be gone.
    Scene* scene() { return scene_; }
    const TempDir& dir() const { return dir_; }

  private:
    TempDir dir_;
    std::unique_ptr<Headless> headless_;
    Scene* scene_ = nullptr;
};

}  // namespace stage::testing
