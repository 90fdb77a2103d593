/*
 * Checks shortening by measured width, as opposed to byte count, in two ways: against a bitmap
 * font and on a live label with a TrueType font. Fonts are placed in the fixture's package folder
 * before the text is measured, and the bitmap case brings a tiny font whose widths can be added up
 * by hand. Cut texts must end in two dots and hold whole characters only.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/StringUtil.h"
#include "app/Util.h"
#include "scene/Label.h"
#include "support/ShellFixture.h"

namespace {

// A bitmap font of its own: every glyph ten units wide, "€" included.
constexpr const char* kTinyFont =
    "info face=\"tiny\" size=10 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=0 aa=1 "
    "padding=0,0,0,0 spacing=0,0\n"
    "common lineHeight=10 base=8 scaleW=1 scaleH=1 pages=1 packed=0\n"
    "page id=0 file=\"normal_10.png\"\n"
    "chars count=3\n"
    "char id=97 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=15\n"
    "char id=46 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=15\n"
    "char id=8364 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=15\n";

// One transparent pixel.
constexpr const char* kPixelPng =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+"
    "M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";

// Accepts a text only if each lead byte is followed by all its continuation bytes, so a "€" with
// its last byte cut off fails. An empty text passes.
bool isValidUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        const std::size_t n = lead < 0x80    ? 1
                              : lead >= 0xF0 ? 4
                              : lead >= 0xE0 ? 3
                              : lead >= 0xC0 ? 2
                                             : 0;
        // Without the test for 0 a stray continuation byte would never advance the index.
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        }
        i += n;
    }
    return true;
}

using TextFitting = ShellTest;

}  // namespace

TEST_F(TextFitting, WithoutItsBitmapFontTheTextComesBackUnchanged) {
    // No font has been written to the package here, so there are no widths to measure and even
    // twelve letters against a width of 20 stay as they are.
    EXPECT_EQ(StringUtil::cutStringNew("aaaaaaaaaaaa", 20, 10, 1.0f), "aaaaaaaaaaaa");
}

TEST_F(TextFitting, TheBitmapCutFitsAndNeverSplitsACharacter) {
    writePackaged("fonts/normal_10.fnt", kTinyFont);
    // The font description names its page image normal_10.png, so the image has to lie beside it
    // under that name.
    writePackaged("fonts/normal_10.png", Util::base64_decode(kPixelPng));
    // Three glyphs of 10 make 30, which fits into 35. A fourth makes 40, which is why both euro
    // signs have to go in the next case.
    EXPECT_EQ(StringUtil::cutStringNew("aaa", 35, 10, 1.0f), "aaa");
    // "aaa€€" is 50 wide; dropping two bytes would split the last "€".
    EXPECT_EQ(StringUtil::cutStringNew("aaa\xE2\x82\xAC\xE2\x82\xAC", 35, 10, 1.0f), "aaa..");
    // A horizontal scale counts in the measure.
    EXPECT_EQ(StringUtil::cutStringNew("aaaa", 35, 10, 0.5f), "aaaa");
}

TEST_F(TextFitting, ALabelIsShortenedByWholeCharactersAndMarked) {
    const std::filesystem::path font = "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf";
    // Skipping leaves the test at once, before a missing file could make the copy below throw.
    if (!std::filesystem::exists(font)) GTEST_SKIP() << "no TrueType font on this machine";
    std::filesystem::create_directories(packagedDir / "fonts");
    // The system font is copied under the path that the labels below open. Its real glyph widths
    // are unknown here, so the limit is taken from the label itself.
    std::filesystem::copy_file(font, packagedDir / "fonts/tahoma.ttf");

    const std::string euros =
        "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC";
    stage::Label* label = stage::Label::createWithTTF(euros, "fonts/tahoma.ttf", 32);
    const float full = label->getContentSize().width;
    // A zero width would make the limit zero too, and the cut would then prove nothing.
    ASSERT_GT(full, 0);
    StringUtil::cutLabel(label, full / 2);
    const std::string cut = label->getString();
    // Must stop the test on failure: with fewer than 2 bytes, size minus 2 wraps around and substr
    // throws.
    ASSERT_GE(cut.size(), 2u);
    EXPECT_EQ(cut.substr(cut.size() - 2), "..");
    EXPECT_TRUE(isValidUtf8(cut));
    // Six euro signs are 18 bytes, so a result below 20 with its two dots has lost at least one
    // sign.
    EXPECT_LT(cut.size(), euros.size() + 2);

    stage::Label* fits = stage::Label::createWithTTF("ok", "fonts/tahoma.ttf", 32);
    StringUtil::cutLabel(fits, 10000);
    EXPECT_EQ(fits->getString(), "ok");
}
