// Every file the game loads from its packaged folder decodes the way the game
// will decode it, and the pictures keep the shapes the screens rely on.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "Manifest.h"

namespace {

const std::string kShare = VELKOR_SHARE_DIR;

std::string packaged(const std::string& path) {
    return kShare + "/" + path;
}

// A file that cannot be opened gives an empty string, so it shows up as a failed parse or search
// in the calling test.
std::string readText(const std::string& path) {
    std::ifstream in(packaged(path), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The manifest is read once, on first use, and shared by the tests. If reading throws, the static
// stays unset and the next caller tries again.
const std::vector<assets::Entry>& manifest() {
    static const auto entries = assets::readManifest(VELKOR_ASSET_MANIFEST);
    return entries;
}

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Loads a picture as 8-bit RGBA, whatever the file's own pixel format.
Surface loadRgba(const std::string& path) {
    Surface raw(IMG_Load(packaged(path).c_str()));
    if (!raw) {
        return nullptr;
    }
    // RGBA32 means the bytes lie in memory as r, g, b, a on any byte order, which pixelFromBottom
    // relies on. The original surface is freed on return, and a failed conversion gives an empty
    // Surface.
    return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

struct Rgba {
    int r, g, b, a;
    // Weighted brightness in whole numbers. The weights add up to 1000, so white gives 255 and
    // black 0.
    int luma() const { return (r * 299 + g * 587 + b * 114) / 1000; }
};

// x from the left, y from the bottom, as the screens place things.
Rgba pixelFromBottom(SDL_Surface* s, int x, int y) {
    // SDL stores the top row first, so y = 0 picks row h - 1. Rows are stepped by pitch, since
    // they may be padded beyond 4 bytes per pixel. Coordinates are not checked, so callers must
    // stay inside the picture.
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + (s->h - 1 - y) * s->pitch;
    const auto* p = row + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST(PackagedPictures, EveryPictureDecodesAtItsListedSize) {
    const auto images = assets::entriesOfKind(manifest(), "image");
    // Without this, an empty list would let the loop pass with nothing checked.
    ASSERT_FALSE(images.empty());
    for (const auto& image : images) {
        SCOPED_TRACE(image.path);
        Surface s = loadRgba(image.path);
        ASSERT_TRUE(s) << IMG_GetError();
        EXPECT_EQ(s->w, image.width);
        EXPECT_EQ(s->h, image.height);
    }
}

TEST(PackagedPictures, PicturesThatTheScreensTintAreWhite) {
    for (const char* path :
         {"img_portrait/common/bl_square.png", "img_portrait/game/square_glow.png",
          "img_portrait/game/ic_glow.png"}) {
        SCOPED_TRACE(path);
        Surface s = loadRgba(path);
        ASSERT_TRUE(s);
        int visible = 0;
        for (int y = 0; y < s->h; ++y) {
            for (int x = 0; x < s->w; ++x) {
                const Rgba p = pixelFromBottom(s.get(), x, y);
                // Pixels with an alpha of 24 or less are skipped, because their colour hardly
                // shows. The rest may fall at most 10 short of full white in each channel.
                if (p.a > 24) {
                    ++visible;
                    ASSERT_GE(std::min({p.r, p.g, p.b}), 245) << "at " << x << "," << y;
                }
            }
        }
        // A fully transparent picture would pass the loop without one colour check.
        EXPECT_GT(visible, 0);
    }
}

TEST(PackagedPictures, BoardSquaresStart17FromTheLeftAnd57FromTheBottomWithA1Dark) {
    Surface board = loadRgba("img_portrait/game/bg_board.png");
    ASSERT_TRUE(board);
    const auto centre = [&](int file, int rank) {
        // Squares are 85 pixels apart and 42 is half a square, so a1 is sampled at (59, 99) and h8
        // at (654, 694).
        return pixelFromBottom(board.get(), 17 + 85 * file + 42, 57 + 85 * rank + 42);
    };
    const int a1 = centre(0, 0).luma();
    const int b1 = centre(1, 0).luma();
    const int a2 = centre(0, 1).luma();
    const int h8 = centre(7, 7).luma();
    const int g8 = centre(6, 7).luma();
    // The dark corner must be at least 41 steps darker than its neighbours along the rank and the
    // file. The far corner h8 is dark too, which shows that the colours still alternate correctly
    // eight squares on.
    EXPECT_LT(a1 + 40, b1);
    EXPECT_LT(a1 + 40, a2);
    EXPECT_LT(h8 + 40, g8);
    // The squares' own edges: one pixel inside is a square, one outside is frame.
    EXPECT_NEAR(pixelFromBottom(board.get(), 17, 99).luma(), a1, 12);
    // Eight squares from 17 end at 17 + 680 - 1 = 696, and from 57 at 736, so this is the top
    // right pixel of h8. The check above it takes the leftmost column of a1.
    EXPECT_NEAR(pixelFromBottom(board.get(), 696, 736).luma(), h8, 12);
    // The coordinate labels are white, so the frame under them must be dark.
    EXPECT_LT(pixelFromBottom(board.get(), 6, 99).luma(), 110);
    // Samples the frame below a1, as y = 40 is under the board's start at 57; the line above
    // samples it to the left, as x = 6 is before 17.
    EXPECT_LT(pixelFromBottom(board.get(), 59, 40).luma(), 110);
}

TEST(PackagedPictures, PiecesStandWithinTheirSquare) {
    for (const char* type : {"P", "N", "B", "R", "Q", "K"}) {
        for (const char* team : {"W", "B"}) {
            const std::string path = std::string("img_portrait/game/chess/") + type + team + ".png";
            SCOPED_TRACE(path);
            Surface s = loadRgba(path);
            ASSERT_TRUE(s);
            // 85 is the side of a board square.
            EXPECT_LE(s->w, 85);
            EXPECT_LE(s->h, 85);
            // The piece's touch area is offset by half of 50, so the picture
            // must be 50 wide for the area to cover the piece's square.
            EXPECT_EQ(s->w, 50);
        }
    }
}

class PackagedFonts : public ::testing::Test {
  protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no font is opened without the
    // library.
    void SetUp() override { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    void TearDown() override { TTF_Quit(); }
};

TEST_F(PackagedFonts, BothFacesRenderTextAndDiffer) {
    std::string styles;
    for (const auto& font : assets::entriesOfKind(manifest(), "font")) {
        SCOPED_TRACE(font.path);
        TTF_Font* face = TTF_OpenFont(packaged(font.path).c_str(), 30);
        ASSERT_NE(face, nullptr) << TTF_GetError();
        Surface text(
            TTF_RenderUTF8_Blended(face, "Checkmate! 05:00", SDL_Color{255, 255, 255, 255}));
        EXPECT_TRUE(text);
        // EXPECT_TRUE does not stop the test, so the width is read only if there is a surface.
        EXPECT_GT(text ? text->w : 0, 100);
        styles += std::string(TTF_FontFaceStyleName(face)) + ";";
        TTF_CloseFont(face);
    }
    // The style names are joined in manifest order, so this one comparison checks that there are
    // exactly two fonts, that regular comes before bold, and that they are not the same face.
    EXPECT_EQ(styles, "Regular;Bold;");
}

class PackagedSounds : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must be set before SDL_Init, which picks the driver. The dummy driver lets the test run
        // on machines without a sound card.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        // Asks for signed 16-bit mono at 44100 Hz.
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    }
    void TearDown() override {
        // Undoes SetUp in reverse order: the device, then the mixer, then SDL itself.
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }
};

// Short, soft at both ends (no click), and never at full scale (no clipping).
TEST_F(PackagedSounds, EveryEffectDecodesShortAndCleanAtBothEnds) {
    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    // Mix_LoadWAV converts each file to the format of the open device, so the cast to Sint16 below
    // only holds if that format is signed 16-bit.
    ASSERT_EQ(format, AUDIO_S16SYS);
    const auto sounds = assets::entriesOfKind(manifest(), "sound");
    EXPECT_EQ(sounds.size(), 11u);
    for (const auto& sound : sounds) {
        SCOPED_TRACE(sound.path);
        Mix_Chunk* chunk = Mix_LoadWAV(packaged(sound.path).c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
        const std::size_t count = chunk->alen / sizeof(Sint16);
        // alen counts bytes and count covers the samples of all channels. At 44100 Hz mono, 44100
        // bytes are 22050 samples, or half a second.
        const double seconds = double(count) / channels / frequency;
        EXPECT_GT(seconds, 0.02);
        EXPECT_LT(seconds, 2.0);
        int peak = 0;
        for (std::size_t i = 0; i < count; ++i) {
            // The magnitude is taken as an int because 32768, the size of the lowest sample, does
            // not fit in 16 bits.
            peak = std::max(peak, std::abs(int(samples[i])));
        }
        EXPECT_GT(peak, 2000) << "too quiet to hear";
        EXPECT_LT(peak, 31000) << "at full scale";
        // 600 is under 2 percent of the 16-bit range, so playback starts and ends close to
        // silence.
        EXPECT_LT(std::abs(int(samples[0])), 600);
        EXPECT_LT(std::abs(int(samples[count - 1])), 600);
        Mix_FreeChunk(chunk);
    }
}

// Counts printf conversions, leaving out the literal "%%".
std::string conversionsOf(const std::string& text) {
    // Collects the conversion letters in order: "%d of %s" gives "ds", and "100%%" gives nothing.
    std::string found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            continue;
        }
        std::size_t j = i + 1;
        // Steps over flags, width, precision and length, so "%-5.2ld" still ends at its 'd'. A
        // space counts as a flag, so a bare percent sign followed by a word is reported as a
        // conversion too.
        while (j < text.size() &&
               std::string("-+ #0123456789.lh").find(text[j]) != std::string::npos) {
            ++j;
        }
        if (j < text.size() && text[j] == '%') {
            // Moves to the second percent sign, so that it isn't taken as the start of another
            // conversion.
            i = j;
            continue;
        }
        // A text that ends inside a conversion adds '?', which matches no expected result and so
        // fails the comparison.
        found += j < text.size() ? text[j] : '?';
        i = j;
    }
    return found;
}

TEST(PackagedTexts, EveryKeyTheGameLooksUpHasAText) {
    rapidjson::Document document;
    document.Parse(readText("config/text_en.json").c_str());
    ASSERT_FALSE(document.HasParseError());
    // IsObject is tested first because HasMember may only be called on an object. These checks are
    // fatal because the lookup below needs the member to exist.
    ASSERT_TRUE(document.IsObject() && document.HasMember("ConfigClient"));
    const auto& texts = document["ConfigClient"];
    ASSERT_TRUE(texts.IsObject());

    const char* const keys[] = {"txt_black_win",
                                "txt_can_undo",
                                "txt_color",
                                "txt_com",
                                "txt_com_think",
                                "txt_disable_save",
                                "txt_draw_agree",
                                "txt_draw_check_three_fold",
                                "txt_draw_fifty_move",
                                "txt_draw_insufficient",
                                "txt_draw_msg",
                                "txt_draw_pat",
                                "txt_draw_three_fold",
                                "txt_draw_time_out",
                                "txt_edit_name",
                                "txt_elo",
                                "txt_enable_save",
                                "txt_exit_msg",
                                "txt_game_not_saved",
                                "txt_game_save",
                                "txt_game_save_run",
                                "txt_game_time",
                                "txt_help",
                                "txt_home",
                                "txt_info",
                                "txt_invite",
                                "txt_lesson",
                                "txt_logout",
                                "txt_lose",
                                "txt_lose_outtime",
                                "txt_lose_resign",
                                "txt_min",
                                "txt_name_coincide",
                                "txt_name_default",
                                "txt_newgame",
                                "txt_no",
                                "txt_num_suggests",
                                "txt_num_undo",
                                "txt_offer_draw",
                                "txt_ok",
                                "txt_one_suggest",
                                "txt_one_undo",
                                "txt_online_rank",
                                "txt_out_game",
                                "txt_out_msg",
                                "txt_out_suggest",
                                "txt_out_undo",
                                "txt_play",
                                "txt_play_betting",
                                "txt_player",
                                "txt_practice",
                                "txt_profile",
                                "txt_quit_game",
                                "txt_rank",
                                "txt_refuse_offer",
                                "txt_resign",
                                "txt_resign_msg",
                                "txt_save_game",
                                "txt_saved",
                                "txt_setting",
                                "txt_show",
                                "txt_time",
                                "txt_touch_text",
                                "txt_viewgame",
                                "txt_white_win",
                                "txt_win",
                                "txt_win_outtime",
                                "txt_win_rate",
                                "txt_win_resign",
                                "txt_with_com",
                                "txt_with_friend",
                                "txt_wrong_move",
                                "txt_yes",
                                "txt_you_lose",
                                "txt_you_win"};
    EXPECT_EQ(std::size(keys), 75u);
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        // Fatal, since reading a missing member or a non-string value is an error in rapidjson.
        // The test therefore stops at the first bad key, which SCOPED_TRACE names.
        ASSERT_TRUE(texts.HasMember(key));
        ASSERT_TRUE(texts[key].IsString());
        const std::string text = texts[key].GetString();
        EXPECT_FALSE(text.empty());
        const bool isCountFormat =
            std::string(key) == "txt_num_undo" || std::string(key) == "txt_num_suggests";
        // The two count texts must take exactly one integer and the others no argument at all.
        // "Undo (%d)" gives "d" and passes only for a count key.
        EXPECT_EQ(conversionsOf(text), isCountFormat ? "d" : "");
    }
    // With every listed key found above, an equal count means the file has no text beyond the
    // list. A new text therefore has to be added in both places.
    EXPECT_EQ(texts.MemberCount(), std::size(keys));
}

TEST(PackagedFiles, FilesThatNothingReadsAreStillWellFormed) {
    rapidjson::Document skeleton;
    skeleton.Parse(readText("animation/clock/skeleton.json").c_str());
    EXPECT_FALSE(skeleton.HasParseError());
    EXPECT_TRUE(skeleton.IsObject());
    const std::string plist = readText("img_portrait/popup/profile/list_profile.plist");
    // rfind with position 0 can only match at the very start, so this tests for a prefix.
    EXPECT_EQ(plist.rfind("<?xml", 0), 0u);
    EXPECT_NE(plist.find("</plist>"), std::string::npos);
    std::ifstream atlas(packaged("animation/clock/skeleton.atlas"));
    // Shows only that the atlas can be opened; its content is not looked at.
    EXPECT_TRUE(atlas.good());
}

}  // namespace
