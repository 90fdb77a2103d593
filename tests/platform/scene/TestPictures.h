#pragma once

// Plain pictures for tests and demos, written as uncompressed 24-bit bitmaps.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace stage::testing {

struct Rgb {
    int r, g, b;
};

// Writes a 24-bit picture of w x h pixels; `pixel(x, y)` gives (r, g, b) with y from the top.
template <class F>
void writePicture(const std::string& path, int w, int h, F pixel) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const int row = (w * 3 + 3) & ~3;
    const auto dataSize = static_cast<std::uint32_t>(row * h);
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

}  // namespace stage::testing
