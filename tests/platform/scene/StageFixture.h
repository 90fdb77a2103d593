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
#include "scene/Director.h"
#include "scene/Headless.h"
#include "scene/Scene.h"
#include "services/Files.h"

namespace stage::testing {

// Writes a 24-bit picture of w x h pixels; `pixel(x, y)` gives (r, g, b) with y from the top.
template <class F>
void writePicture(const std::string& path, int w, int h, F pixel) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const int row = (w * 3 + 3) & ~3;
    const std::uint32_t dataSize = static_cast<std::uint32_t>(row * h);
    std::string out;
    auto u16 = [&out](std::uint32_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>((v >> 8) & 0xFF));
    };
    auto u32 = [&u16](std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    out += "BM";
    u32(54 + dataSize);
    u32(0);
    u32(54);
    u32(40);
    u32(static_cast<std::uint32_t>(w));
    u32(static_cast<std::uint32_t>(h));
    u16(1);
    u16(24);
    u32(0);
    u32(dataSize);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    for (int y = h - 1; y >= 0; --y) {
        int written = 0;
        for (int x = 0; x < w; ++x) {
            const auto [r, g, b] = pixel(x, y);
            out.push_back(static_cast<char>(b));
            out.push_back(static_cast<char>(g));
            out.push_back(static_cast<char>(r));
            written += 3;
        }
        for (; written < row; ++written) out.push_back(0);
    }
    std::ofstream(path, std::ios::binary) << out;
}

struct Rgb {
    int r, g, b;
};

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
    Scene* scene() { return scene_; }
    const TempDir& dir() const { return dir_; }

  private:
    TempDir dir_;
    std::unique_ptr<Headless> headless_;
    Scene* scene_ = nullptr;
};

}  // namespace stage::testing
