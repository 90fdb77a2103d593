/*
 * Renders small scenes through the stage fixture and checks the result from outside: screenshots
 * are read back as pixels, while the texture, image and sound caches are checked by their counts.
 * The picture tests build a scene, save a screenshot, load it again and compare probe points whose
 * colours tell which node covers them. The text tests go further and compare the drawn ink with a
 * raster made directly by SDL_ttf. The last tests restart the shared AudioEngine with a real or
 * dummy driver, so they change process-wide state and the order of their setup and teardown
 * matters.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../scene/StageFixture.h"
#include "actions/IntervalActions.h"
#include "scene/AudioEngine.h"
#include "scene/GLView.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/NineSliceSprite.h"
#include "scene/Sprite.h"
#include "sdl/Resources.h"
#include "sdl/ViewBackend.h"
#include "services/Log.h"
#include "widgets/ListView.h"

namespace stage::testing {
namespace {

// A PNG read back, with its pixels addressed in world coordinates of a
// 720 x 1280 screen (y up).
class Shot {
  public:
    // When loading or conversion fails, `surface_` stays null and valid() returns false;
    // SDL_FreeSurface accepts null, so neither path needs a branch. The conversion gives every
    // pixel 32 bits in a known channel order, which the pointer cast in at() depends on.
    explicit Shot(const std::string& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (loaded) surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
    }
    // The object owns its surface. Copying is deleted because two copies would free the same
    // surface.
    ~Shot() { SDL_FreeSurface(surface_); }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;

    bool valid() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    // The colour at a world point, as 0xRRGGBB.
    std::uint32_t at(float x, float y) const {
        // World units are scaled by the picture's width, and y is flipped because surface rows run
        // downwards. In a 720 x 1280 shot k is 1, so (62, 182) reads column 62 of row 1280 - 182 =
        // 1098. There is no bounds check: x must be below 720 and y above 0, since y = 0 would
        // give row 1280, one past the last.
        const float k = static_cast<float>(surface_->w) / 720.0f;
        const int px = static_cast<int>(x * k);
        const int py = static_cast<int>(static_cast<float>(surface_->h) - y * k);
        // Rows are stepped in bytes by `pitch`, which may be larger than width times four, so the
        // cast to 32-bit pixels comes only after the row is found.
        const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + py * surface_->pitch;
        // The mask drops the alpha byte, so results compare directly with the 0xRRGGBB constants
        // below.
        return reinterpret_cast<const std::uint32_t*>(row)[px] & 0xFFFFFF;
    }

  private:
    SDL_Surface* surface_ = nullptr;
};

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;
// The colour expected on screen, unlike kWhite, which is the picture handed to Sprite::create.
constexpr std::uint32_t kWhitePixel = 0xFFFFFF;
constexpr std::uint32_t kGreen = 0x00FF00;

using Rendering = StageTest;

TEST_F(Rendering, TheScreenshotShowsSpritesWhereTheSceneGraphPutsThem) {
    // The green layer lies behind the sprite, at a lower z order, so a point the sprite leaves
    // uncovered reads as kGreen instead of an undefined background.
    scene()->addChild(LayerColor::create(Color4B(0, 255, 0, 255)));
    Sprite* sprite = Sprite::create(kWhite);
    sprite->setPosition(100, 200);
    sprite->setScale(2);
    scene()->addChild(sprite, 1);
    const std::string path = dir().file("shot.png");
    ASSERT_TRUE(stage().screenshot(path));
    const Shot shot(path);
    ASSERT_TRUE(shot.valid());
    // 40 x 20 scaled twice about its centre: from (60, 180) to (140, 220).
    EXPECT_EQ(shot.at(62, 182), kWhitePixel);
    EXPECT_EQ(shot.at(138, 218), kWhitePixel);
    // These two points lie 3 units outside the left edge (60) and the top edge (220), while the
    // white ones lie 2 units inside two opposite corners. Together they pin both position and
    // scale.
    EXPECT_EQ(shot.at(57, 200), kGreen);
    EXPECT_EQ(shot.at(100, 223), kGreen);
}

TEST_F(Rendering, ANineSliceKeepsItsCornersWhenStretched) {
    scene()->addChild(LayerColor::create(Color4B(0, 255, 0, 255)));
    NineSliceSprite* panel = NineSliceSprite::create(kFrame);
    panel->setContentSize(Size(300, 120));
    // With the anchor at the origin the panel spans (200, 400) to (500, 520), which is the box the
    // probe points are measured from.
    panel->setAnchorPoint(Vec2());
    panel->setPosition(200, 400);
    scene()->addChild(panel, 1);
    const std::string path = dir().file("nine.png");
    ASSERT_TRUE(stage().screenshot(path));
    const Shot shot(path);
    ASSERT_TRUE(shot.valid());
    // Corners stay 10 x 10; everything between them is the blue of the edges.
    EXPECT_EQ(shot.at(205, 405), kRed);
    EXPECT_EQ(shot.at(495, 515), kRed);
    // This point is 13 units from the panel's left edge, just 3 past the corner. Had the corner
    // been stretched with the panel, red would reach this far.
    EXPECT_EQ(shot.at(213, 405), kBlue);
    EXPECT_EQ(shot.at(205, 413), kBlue);
    EXPECT_EQ(shot.at(350, 460), kBlue);
    EXPECT_EQ(shot.at(487, 515), kBlue);
}

TEST_F(Rendering, ANineSliceAtFractionalSizesShowsNoSeams) {
    scene()->addChild(LayerColor::create(Color4B(0, 255, 0, 255)));
    // A plain white picture cut in nine: every pixel inside must come out white.
    NineSliceSprite* panel = NineSliceSprite::create(kWhite);
    panel->setContentSize(Size(301.5f, 77.3f));
    panel->setAnchorPoint(Vec2());
    // The fractional origin and size put the inner cuts between whole pixels, where neighbouring
    // slices could leave a gap. The green layer behind would show through such a gap.
    panel->setPosition(100.4f, 300.7f);
    scene()->addChild(panel, 1);
    const std::string path = dir().file("seams.png");
    ASSERT_TRUE(stage().screenshot(path));
    const Shot shot(path);
    // The panel covers about 100.4 to 401.9 across and 300.7 to 378.0 up. The scan starts and
    // stops about 2 units inside that, so softened outer edges don't count. Misses are summed to
    // give one failure message instead of thousands.
    int wrong = 0;
    for (float y = 303; y < 376; y += 1)
        for (float x = 103; x < 400; x += 1) wrong += shot.at(x, y) != kWhitePixel;
    EXPECT_EQ(wrong, 0);
}

TEST_F(Rendering, AListClipsItsRowsToItsBox) {
    scene()->addChild(LayerColor::create(Color4B(0, 255, 0, 255)));
    ListView* list = ListView::create();
    list->setContentSize(Size(200, 100));
    list->setPosition(100, 100);
    Layout* row = Layout::create();
    // The row is 200 units taller than the list's box, so without clipping it would spill over at
    // least one of the green points, which lie 5 units below and above the box.
    row->setContentSize(Size(200, 300));
    row->setBackGroundColor(Color3B(255, 0, 0));
    list->pushBackCustomItem(row);
    scene()->addChild(list, 1);
    const std::string path = dir().file("clip.png");
    ASSERT_TRUE(stage().screenshot(path));
    const Shot shot(path);
    EXPECT_EQ(shot.at(150, 150), kRed);
    EXPECT_EQ(shot.at(150, 95), kGreen);
    EXPECT_EQ(shot.at(150, 205), kGreen);
}

// A suite of its own for tests that build their own Headless screen at a chosen pixel size instead
// of drawing on the fixture's stage.
class SharpText : public StageTest {};

TEST_F(SharpText, TextIsRenderedAtTheScreensPixelScale) {
    // A screen of twice the design size: glyphs must come out at twice the size,
    // not be stretched from a small rendering.
    Headless big(Size(1440, 2560));
    // The view is fetched after `big` is built, and the design size is set before the scene runs.
    // With FIXED_WIDTH the scale is 1440 / 720 = 2, the value passed to the cache below.
    GLView* view = Director::getInstance()->getOpenGLView();
    ASSERT_NE(view, nullptr);
    view->setDesignResolutionSize(720, 1280, ResolutionPolicy::FIXED_WIDTH);
    Scene* s = Scene::create();
    Director::getInstance()->runWithScene(s);
    Label* label = Label::createWithTTF("Sharp", kFont, 40);
    label->setPosition(360, 640);
    s->addChild(label);
    // The frame must be drawn before the cache is examined, since the count of one below is the
    // texture made by drawing the label.
    big.frame();
    backend::TextureCache& cache = *view->backend().textures;
    ASSERT_EQ(cache.textCount(), 1u);
    // Asking for the same style, text, size and scale must find the existing entry. Had the label
    // been drawn at another scale, this request would add a second texture and the next count
    // would be 2.
    const backend::TextTexture* texture =
        cache.text(label->getStyle(), "Sharp", label->getContentSize(), 2.0f);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache.textCount(), 1u);  // the one drawn was the one at scale 2
    EXPECT_NEAR(texture->width, 2 * label->getContentSize().width, 2);
}

// The bounding box of the ink in a surface, and the ink's value at each of
// its pixels (row by row); ink is where `value` is above a faint threshold.
struct Ink {
    // Surface pixels counted from the top left with y downwards, unlike the world coordinates Shot
    // takes.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // Holds width * height entries, faint pixels inside the box included, so two boxes of equal
    // size can be compared index by index.
    std::vector<int> values;
};

// `value` chooses what counts as ink, so a screenshot and a transparent text raster can be
// measured by the same code. The input surface stays the caller's to free; only the converted copy
// is freed here.
Ink inkOf(SDL_Surface* surface, int (*value)(std::uint32_t)) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    auto at = [argb](int x, int y) {
        const auto* row = static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch;
        return reinterpret_cast<const std::uint32_t*>(row)[x];
    };
    // The bounds start inverted, so the first ink pixel sets all four through min and max. If no
    // ink is found, `right` stays -1, below `left`, and the result is an empty Ink with width 0.
    int left = argb->w;
    int right = -1;
    int top = argb->h;
    int bottom = -1;
    for (int y = 0; y < argb->h; ++y) {
        for (int x = 0; x < argb->w; ++x) {
            if (value(at(x, y)) <= 8) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    Ink ink;
    if (right >= left) {
        ink.left = left;
        ink.top = top;
        ink.width = right - left + 1;
        // Both bounds are inclusive, hence the + 1: ink on rows 4 to 9 is 6 high.
        ink.height = bottom - top + 1;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) ink.values.push_back(value(at(x, y)));
    }
    SDL_FreeSurface(argb);
    return ink;
}

// For rasters with a transparent background, where the glyph's coverage is held in the alpha byte.
int alphaOf(std::uint32_t argb) {
    return static_cast<int>(argb >> 24);
}
// For screenshots, where coverage shows as brightness over black. Taking the strongest channel
// lets pure blue or red ink count as fully as white: 0xFF0000FF gives 255.
int brightestChannelOf(std::uint32_t argb) {
    return static_cast<int>(std::max({(argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF}));
}

TEST_F(SharpText, SmallTextIsTheFontsOwnRasterAtTheWindowsSizeAndWhole) {
    // White text on the black screen: each screen pixel must be the font's own
    // rendering at the size the text has on screen, copied pixel for pixel. A
    // rendering at another size stretched to fit turns it soft, and a texture
    // sized from the design-size measure cuts off the last glyph's edge.
    const std::string path = dir().file(kFont);
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no test font";
    const std::string text = "ELO: 100";
    constexpr float kFontSize = 25;
    struct Case {
        Size frame;
        float nodeScale;
        bool grows;  // reaches its scale by an action
    };
    // The resulting text scales are 398/720 = 0.553, 0.5, 2, 0.553 * 0.8 = 0.442, and 0.553 again,
    // this time reached through an action.
    const Case cases[] = {
        {Size(398, 708), 1, false},   {Size(360, 640), 1, false},
        {Size(1440, 2560), 1, false}, {Size(398, 708), 0.8f, false},  // shrunk to fit a box
        {Size(398, 708), 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.frame.width)) + " wide, node scale " +
                     std::to_string(c.nodeScale) + (c.grows ? ", grown" : ""));
        Headless screen(c.frame);
        GLView* view = Director::getInstance()->getOpenGLView();
        ASSERT_NE(view, nullptr);
        view->setDesignResolutionSize(720, 1280, ResolutionPolicy::FIXED_WIDTH);
        Scene* s = Scene::create();
        Director::getInstance()->runWithScene(s);
        Label* label = Label::createWithTTF(text, kFont, kFontSize);
        // A fractional position would put the glyphs between screen pixels. The comparison below
        // can hold only if the text is drawn on whole pixels.
        label->setPosition(360.3f, 640.6f);
        s->addChild(label);
        if (c.grows) {
            label->setScale(0.5f);
            // The action lasts 0.3 s and the screen is advanced by 0.5 s, so the shot is taken
            // after the label has reached its final scale. A texture left over from the smaller
            // starting scale would fail the comparison.
            label->runAction(ScaleTo::create(0.3f, c.nodeScale));
        } else {
            label->setScale(c.nodeScale);
        }
        screen.advance(0.5f);
        const std::string shotPath = dir().file("text.png");
        ASSERT_TRUE(screen.screenshot(shotPath));
        SDL_Surface* shot = IMG_Load(shotPath.c_str());
        ASSERT_NE(shot, nullptr);
        const Ink drawn = inkOf(shot, brightestChannelOf);
        SDL_FreeSurface(shot);

        const float scale = c.frame.width / 720 * c.nodeScale;
        // The point size passed to SDL_ttf is a whole number, so the fractional size is carried by
        // the resolution instead. One point at D dpi is D / 72 pixels: for the 398-wide frame 25 *
        // 0.5528 * 72 = 995 dpi, which is 13.82 pixels.
        const auto dpi = static_cast<unsigned>(std::lround(kFontSize * scale * 72));
        TTF_Font* font = TTF_OpenFontDPI(path.c_str(), 1, dpi, dpi);
        ASSERT_NE(font, nullptr);
        // Hinting changes the glyph shapes, so the reference has to use the setting the drawn text
        // is expected to have.
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        SDL_Surface* own =
            TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        TTF_CloseFont(font);
        ASSERT_NE(own, nullptr);
        // The blended raster is white throughout with coverage in alpha, so its alpha is
        // comparable with the brightness of white text over black.
        const Ink expected = inkOf(own, alphaOf);
        SDL_FreeSurface(own);

        // About the label's design width at the screen's scale, not at design
        // size (the ink is a little narrower than the glyphs' advances).
        const float wide = label->getContentSize().width * scale;
        EXPECT_NEAR(static_cast<float>(drawn.width), wide, 0.04f * wide + 1);
        // These are fatal checks because the loop below indexes both value lists with one index,
        // which is valid only when the boxes have the same size.
        ASSERT_EQ(drawn.width, expected.width);
        ASSERT_EQ(drawn.height, expected.height);
        int off = 0;
        // A difference of up to 2 out of 255 is allowed as rounding when the texture is blended
        // onto the screen.
        for (std::size_t i = 0; i < drawn.values.size(); ++i)
            off += std::abs(drawn.values[i] - expected.values[i]) > 2;
        EXPECT_EQ(off, 0) << "of " << drawn.values.size() << " pixels";
    }
}

TEST_F(SharpText, OutlineAndShadowAreDrawnWhole) {
    // A blue outline and a red shadow around white text: the ink on screen
    // reaches past the glyphs by the outline on every side, and by the
    // shadow's offset further right and down; nothing of it is cut off.
    const std::string path = dir().file(kFont);
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no test font";
    Headless screen(Size(398, 708));
    Director::getInstance()->getOpenGLView()->setDesignResolutionSize(
        720, 1280, ResolutionPolicy::FIXED_WIDTH);
    Scene* s = Scene::create();
    Director::getInstance()->runWithScene(s);
    const float scale = 398.0f / 720;
    // Draws a single label on the cleared scene and measures its ink. Both calls use the same
    // position and the same output file, so each result must be taken before the next call
    // overwrites the shot.
    auto inkOfLabel = [&](bool decorated) {
        s->removeAllChildren();
        Label* label = Label::createWithTTF("W100", kFont, 40);
        if (decorated) {
            label->enableOutline(Color4B(0, 0, 255, 255), 6);
            // World y points up, so the offset (10, -10) throws the shadow right and down.
            label->enableShadow(Color4B(255, 0, 0, 255), Vec2(10, -10));
        }
        label->setPosition(360, 640);
        s->addChild(label);
        screen.advance(0.1f);
        const std::string shotPath = dir().file("outline.png");
        EXPECT_TRUE(screen.screenshot(shotPath));
        SDL_Surface* shot = IMG_Load(shotPath.c_str());
        // A shot that can't be loaded becomes an empty Ink, which the width check on `plain` then
        // reports.
        Ink ink = shot ? inkOf(shot, brightestChannelOf) : Ink();
        SDL_FreeSurface(shot);
        return ink;
    };
    const Ink plain = inkOfLabel(false);
    const Ink decorated = inkOfLabel(true);
    // In screen pixels the outline is 6 * 0.553 = 3.3, rounded to 3, and the shadow offset 5.5,
    // rounded to 6.
    const int ring = static_cast<int>(std::lround(6 * scale));
    const int shade = static_cast<int>(std::lround(10 * scale));
    ASSERT_GT(plain.width, 0);
    // The label is centred on the same point, its box wider by the outline.
    EXPECT_NEAR(decorated.left, plain.left - ring, 1);
    EXPECT_NEAR(decorated.top, plain.top - ring, 1);
    // The left side grows by the outline (3) and the right by the shadow (6), which reaches past
    // the outline there, so the ink is 9 wider and not 3 + 3 + 6. The height grows in the same
    // way.
    EXPECT_NEAR(decorated.width, plain.width + ring + shade, 1);
    EXPECT_NEAR(decorated.height, plain.height + ring + shade, 1);
}

TEST_F(Rendering, TextTexturesAreCachedWithABound) {
    backend::TextureCache& cache = *Director::getInstance()->getOpenGLView()->backend().textures;
    // Each pass draws one new string and removes it again, so no frame needs more than a single
    // text.
    for (int i = 0; i < 400; ++i) {
        Label* label = Label::createWithTTF("line " + std::to_string(i), kFont, 20);
        label->setPosition(360, 640);
        scene()->addChild(label);
        stage().frame();
        label->removeFromParent();
    }
    // The exact match needs at least kMaxTexts different strings. If that bound is raised above
    // 400, the loop has to grow with it.
    EXPECT_EQ(cache.textCount(), backend::TextureCache::kMaxTexts);
    EXPECT_LE(backend::cachedFontCount(), backend::kMaxCachedFonts);
}

// Pictures of 2 MB of pixels each: the budget holds a few of them.
TEST_F(Rendering, PictureTexturesAreHeldToABudgetYetAFrameKeepsAllItDraws) {
    backend::TextureCache& cache = *Director::getInstance()->getOpenGLView()->backend().textures;
    constexpr int kWidth = 1024;
    constexpr int kHeight = 512;
    constexpr std::size_t kBytes = std::size_t{4} * kWidth * kHeight;
    // The whole number of pictures that fit in the budget, plus 3, so that `count` pictures
    // together always exceed it by more than two pictures.
    const int count = static_cast<int>(backend::TextureCache::kPictureBytes / kBytes) + 3;
    std::vector<std::string> files;
    // One file more than `count` is written; the last is kept for the final step, where a picture
    // not drawn before is needed. Distinct names keep the pictures from sharing a cache entry.
    for (int i = 0; i < count + 1; ++i) {
        files.push_back("img/big" + std::to_string(i) + ".bmp");
        writePicture(dir().file(files.back()), kWidth, kHeight, [](int, int) {
            return Rgb{0, 0, 255};
        });
    }
    // Draws the pictures from `first` up to but not including `last` in one frame, then takes them
    // off the scene so that the next frame no longer needs them.
    const auto show = [&](int first, int last) {
        std::vector<Sprite*> shown;
        for (int i = first; i < last; ++i) {
            shown.push_back(Sprite::create(files[i]));
            scene()->addChild(shown.back());
        }
        stage().frame();
        for (Sprite* sprite : shown) sprite->removeFromParent();
    };
    for (int i = 0; i < count; ++i) {
        show(i, i + 1);
        EXPECT_LE(cache.pictureBytes(), backend::TextureCache::kPictureBytes) << "picture " << i;
    }
    // One frame that needs more than the budget keeps every picture it draws.
    show(0, count);
    // The budget gives way while a frame is being drawn: dropping a picture still in use would
    // leave a sprite without its texture.
    EXPECT_GE(cache.pictureBytes(), count * kBytes);
    // The next picture made brings the cache back within its budget.
    show(count, count + 1);
    EXPECT_LE(cache.pictureBytes(), backend::TextureCache::kPictureBytes);
}

TEST_F(Rendering, LabelsWrapAtTheirWidthAndKeepTheirSizeForMeasuring) {
    Label* one = Label::createWithTTF("a few words that need more than one line", kFont, 30);
    const float wide = one->getContentSize().width;
    // No frame is drawn before the checks, so the wrapped size must be available as soon as the
    // width is set.
    one->setMaxLineWidth(wide / 2);
    EXPECT_GE(one->getStringNumLines(), 2);
    EXPECT_LE(one->getContentSize().width, wide / 2 + 1);
    EXPECT_EQ(Label::createWithTTF("", kFont, 30)->getContentSize().width, 0);
    // A missing font gives an empty label that draws nothing and breaks nothing.
    Label* missing = Label::createWithTTF("text", "fonts/none.ttf", 30);
    scene()->addChild(missing);
    stage().frame();
    EXPECT_EQ(missing->getContentSize(), Size());
}

TEST_F(Rendering, ABitmapFontLabelMeasuresWithTheFontsAdvancesAndDrawsItsGlyphs) {
    // Two glyphs on one page: "a" 10 wide advancing 12, "b" 20 wide advancing 22.
    writePicture(dir().file("fonts/page.bmp"), 32, 16, [](int, int) { return Rgb{255, 0, 0}; });
    // The stream is a temporary, closed at the end of this statement, so the file is complete when
    // the label reads it.
    std::ofstream(dir().file("fonts/small.fnt"))
        << "info face=\"small\" size=16\n"
        << "common lineHeight=16 base=12 scaleW=32 scaleH=16 pages=1\n"
        << "page id=0 file=\"page.bmp\"\n"
        << "chars count=2\n"
        << "char id=97 x=0 y=0 width=10 height=16 xoffset=0 yoffset=0 xadvance=12 page=0\n"
        << "char id=98 x=10 y=0 width=20 height=16 xoffset=0 yoffset=0 xadvance=22 page=0\n";
    Label* label = Label::createWithBMFont("fonts/small.fnt", "abba");
    // The width is the sum of the advances, 12 + 22 + 22 + 12 = 68, not of the glyph widths (60);
    // the height is the line height.
    EXPECT_EQ(label->getContentSize(), Size(68, 16));
    label->setAnchorPoint(Vec2());
    label->setPosition(100, 100);
    scene()->addChild(LayerColor::create(Color4B(0, 255, 0, 255)));
    scene()->addChild(label, 1);
    const std::string path = dir().file("bitmap.png");
    ASSERT_TRUE(stage().screenshot(path));
    const Shot shot(path);
    // From x = 100 the first "a" covers 100 to 110, its advance leaves 110 to 112 empty, and "b"
    // covers 112 to 132.
    EXPECT_EQ(shot.at(105, 108), kRed);
    EXPECT_EQ(shot.at(111, 108), kGreen);  // the gap between "a" and "b"
    EXPECT_EQ(shot.at(120, 108), kRed);
    // A missing bitmap font measures nothing and draws nothing.
    EXPECT_EQ(Label::createWithBMFont("fonts/normal_30.fnt", "abc")->getContentSize().width, 0);
}

TEST_F(Rendering, WithoutADeviceSoundsAreRecordedAndSilent) {
    AudioEngine* audio = AudioEngine::getInstance();
    EXPECT_FALSE(audio->hasDevice());
    audio->setEffectsVolume(0);
    const unsigned first = audio->playEffect("sounds/click.mp3");
    const unsigned second = audio->playEffect("sounds/click.mp3", true);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    audio->stopEffect(second);
    audio->playBackgroundMusic("music/theme.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    const auto& sounds = stage().sounds();
    // The five are two effect plays, one stop, the music's start and its pause. Setting the volume
    // adds no entry of its own but shows up in the entries that follow, as the 0 checked below.
    ASSERT_EQ(sounds.size(), 5u);
    EXPECT_EQ(sounds[0].kind, SoundEvent::Kind::PLAY_EFFECT);
    EXPECT_EQ(sounds[0].volume, 0);
    EXPECT_TRUE(sounds[1].loop);
    EXPECT_EQ(sounds[2].kind, SoundEvent::Kind::STOP_EFFECT);
    EXPECT_EQ(sounds[2].id, second);
    EXPECT_EQ(stage().effectsPlayed(),
              (std::vector<std::string>{"sounds/click.mp3", "sounds/click.mp3"}));
}

TEST_F(Rendering, TheSoundRecordKeepsTheLatestRequestsInABoundedSpace) {
    AudioEngine* audio = AudioEngine::getInstance();
    constexpr std::size_t kept = AudioEngine::kRecordedSoundsKept;
    // Enough requests to pass the upper bound of 2 * kept several times, with 3 extra so that the
    // total is not a multiple of `kept`.
    const std::size_t made = 5 * kept + 3;
    const auto name = [](std::size_t i) { return "sounds/" + std::to_string(i) + ".mp3"; };
    for (std::size_t i = 0; i < made; ++i) audio->playEffect(name(i));
    const auto& sounds = stage().sounds();
    ASSERT_GE(sounds.size(), kept);
    EXPECT_LE(sounds.size(), 2 * kept);
    // The newest last, in order, with none missing between.
    std::size_t outOfPlace = 0;
    for (std::size_t j = 0; j < sounds.size(); ++j) {
        // The last entry must be the last request, made - 1, with the others counting back from
        // it. If 503 were made and 150 remain, entry 0 is number 353 and entry 149 is number 502.
        if (sounds[j].file != name(made - sounds.size() + j)) ++outOfPlace;
    }
    EXPECT_EQ(outOfPlace, 0u);
}

TEST_F(Rendering, APngIsSizedFromItsHeaderAndDecodedOnlyToBeDrawn) {
    const std::string file = "img/header.png";
    SDL_Surface* red = SDL_CreateRGBSurfaceWithFormat(0, 24, 10, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(red, nullptr);
    SDL_FillRect(red, nullptr, SDL_MapRGB(red->format, 255, 0, 0));
    // The folder has to exist first, as IMG_SavePNG creates only the file.
    std::filesystem::create_directories(std::filesystem::path(dir().file(file)).parent_path());
    ASSERT_EQ(IMG_SavePNG(red, dir().file(file).c_str()), 0);
    SDL_FreeSurface(red);
    // Counts are compared with this starting value and not with zero, since images may already be
    // cached.
    const std::size_t before = backend::cachedImageCount();
    Sprite* sprite = Sprite::create(file);
    EXPECT_EQ(sprite->getContentSize(), Size(24, 10));
    // The size is known but no decoded image was added, so it came without keeping the pixels.
    EXPECT_EQ(backend::cachedImageCount(), before);
    sprite->setPosition(100, 100);
    sprite->setScale(4);
    scene()->addChild(sprite);
    const std::string path = dir().file("header-shot.png");
    ASSERT_TRUE(stage().screenshot(path));
    EXPECT_EQ(Shot(path).at(100, 100), kRed);
    // Drawing needed the pixels, yet the decoded image is not held once the picture has been
    // drawn.
    EXPECT_EQ(backend::cachedImageCount(), before);
}

TEST_F(Rendering, ADrawnPictureIsKeptAsItsTextureOnly) {
    const std::string file = "img/once.bmp";
    // A BMP this time: unlike the PNG above, asking for its size leaves a decoded image in the
    // cache until the first draw.
    writePicture(dir().file(file), 16, 8, [](int, int) { return Rgb{255, 0, 0}; });
    const std::size_t before = backend::cachedImageCount();
    Sprite* sprite = Sprite::create(file);
    EXPECT_EQ(sprite->getContentSize(), Size(16, 8));
    EXPECT_EQ(backend::cachedImageCount(), before + 1);  // decoded to learn its size
    sprite->setPosition(100, 100);
    sprite->setScale(4);
    scene()->addChild(sprite);
    stage().frame();
    // After the frame the texture holds the pixels, so the decoded copy must be gone.
    EXPECT_EQ(backend::cachedImageCount(), before);
    // Its size stays known, and it still draws.
    EXPECT_EQ(Sprite::create(file)->getContentSize(), Size(16, 8));
    const std::string path = dir().file("once.png");
    ASSERT_TRUE(stage().screenshot(path));
    EXPECT_EQ(Shot(path).at(100, 100), kRed);
    EXPECT_EQ(backend::cachedImageCount(), before);
}

// A second of quiet 16-bit mono sound at 22050 Hz.
void writeWave(const std::string& path) {
    const std::uint32_t samples = 22050;
    std::string out = "RIFF";
    // WAVE fields are little-endian, so bytes are written lowest first whatever the machine's own
    // order: 22050 (0x5622) becomes 22 56 00 00.
    auto u32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&out](std::uint32_t v) {
        for (int i = 0; i < 2; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    // The number of bytes after this field: 36 of remaining headers plus 44100 of samples, 44136
    // in all.
    u32(36 + samples * 2);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    // Bytes per second: 22050 samples of 2 bytes each.
    u32(22050 * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(samples * 2);
    // Zero is the middle of the signed 16-bit range, so the samples are silence.
    out.append(samples * 2, '\0');
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << out;
}

TEST_F(Rendering, WithADeviceEffectsPlayStopAndFollowTheVolume) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    writeWave(dir().file("sounds/tick.wav"));
    // The running engine is ended and the device enabled before getInstance() is called again, so
    // that the new engine starts with the driver named in the environment.
    AudioEngine::end();
    AudioEngine::useDevice(true);
    AudioEngine* audio = AudioEngine::getInstance();
    audio->setRecording(true);
    if (!audio->hasDevice()) GTEST_SKIP() << "the dummy audio driver is not available";
    const unsigned looping = audio->playEffect("sounds/tick.wav", true);
    const unsigned once = audio->playEffect("sounds/tick.wav");
    EXPECT_NE(looping, once);
    audio->setEffectsVolume(0.5f);
    audio->stopEffect(looping);
    audio->stopAllEffects();
    // A missing file is accepted, named in the log and silent.
    EXPECT_NE(audio->playEffect("sounds/none.wav"), 0u);
    audio->playBackgroundMusic("sounds/tick.wav", true);
    audio->stopBackgroundMusic(true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Seven requests: two plays, a stop, a stop of all, the play of the missing file, and the
    // music's start and stop. The volume change is not among them.
    EXPECT_EQ(audio->recordedSounds().size(), 7u);
    // Returns to an engine without a device, which the tests of recorded, silent sound expect.
    AudioEngine::end();
    AudioEngine::useDevice(false);
}

// ALSA, given a sound card that is not there, complains over several lines
// while the device opens. The player reads one line, that the game runs
// silent; ALSA's lines stay in the log.
TEST_F(Rendering, WithoutASoundCardOneLineSaysTheGameRunsSilent) {
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    const std::string config = dir().file("asound.conf");
    // Points ALSA's default output at a card number that is not expected to exist, so opening the
    // device fails even on a machine with sound.
    std::ofstream(config) << "pcm.!default { type hw card 99 }\n";
    setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
    AudioEngine::end();
    AudioEngine::useDevice(true);

    const std::string errors = dir().file("stderr.txt");
    std::fflush(stderr);
    // ALSA is a C library that writes to the file descriptor, so the descriptor itself is
    // redirected; replacing a C++ stream buffer would miss its lines. The saved copy restores
    // standard error afterwards.
    const int saved = ::dup(STDERR_FILENO);
    const int file = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    ::dup2(file, STDERR_FILENO);
    ::close(file);
    LogCapture log;
    // getInstance() is where the device is opened, so it has to run while both the redirected
    // descriptor and the log capture are in place.
    const bool hasDevice = AudioEngine::getInstance()->hasDevice();
    // Flushed before the descriptor is switched back, otherwise buffered text would reach the real
    // standard error and be missing from the file.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    // The engine and the environment are put back before the skip below, so leaving the test early
    // does not affect later ones.
    AudioEngine::end();
    AudioEngine::useDevice(false);
    unsetenv("ALSA_CONFIG_PATH");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (hasDevice) GTEST_SKIP() << "ALSA opened a device";

    std::stringstream read;
    read << std::ifstream(errors).rdbuf();
    const std::string printed = read.str();
    EXPECT_TRUE(printed.starts_with("no audio device, the game runs silent: ")) << printed;
    // One newline means the message is the whole output, with none of ALSA's lines beside it.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    EXPECT_TRUE(log.containsPart("ALSA lib ")) << "ALSA's own lines go to the log";
    EXPECT_TRUE(log.containsPart("no audio device, the game runs silent"));
}

}  // namespace
}  // namespace stage::testing
