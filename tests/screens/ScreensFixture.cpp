/*
 * Builds a game driver for each test, lets the lobby settle, and answers questions about the
 * running screen and the log. Buttons are found by the text they show: the search goes from a
 * label up to its button, and only one that would really take a tap counts. Sent events are
 * counted by reading log lines back. SetUp() must have run before the helpers that use the driver
 * are called.
 */
#include "ScreensFixture.h"

#include <cstdlib>
#include <filesystem>

#include "app/ConfigLoader.h"
#include "scene/Label.h"
#include "services/Log.h"
#include "widgets/Button.h"

namespace {

// From the start: the lobby shows after 0.1 s and its practice panel has
// slid in 0.5 s later, taking 0.6 s.
constexpr float kLobbySettles = 0.8f;

}  // namespace

void ScreensTest::SetUp() {
    const char* folder = std::getenv("VELKOR_SHOTS");
    // An unset and an empty variable both mean no pictures, and the screen is then 720 by 1280.
    const bool pictures = folder && *folder;
    game = std::make_unique<GameDriver>(
        VELKOR_PACKAGED_DIR, true, pictures ? GameDriver::shotPixels() : stage::Size(720, 1280));
    advance(kLobbySettles);
}

void ScreensTest::TearDown() {
    game.reset();
}

std::string ScreensTest::text(const std::string& key) {
    return ConfigLoader::CFS(key);
}

// Built from two opposite corners, so it holds for nodes that are moved or scaled but not for
// rotated ones.
stage::Rect ScreensTest::worldBox(const stage::Node* node) {
    const stage::Vec2 low = node->convertToWorldSpace({0, 0});
    const stage::Vec2 high =
        node->convertToWorldSpace({node->getContentSize().width, node->getContentSize().height});
    return {low, stage::Size(high.x - low.x, high.y - low.y)};
}

// Touching edges count as inside.
bool ScreensTest::inside(const stage::Rect& inner, const stage::Rect& outer) {
    return inner.origin.x >= outer.origin.x && inner.origin.y >= outer.origin.y &&
           inner.origin.x + inner.size.width <= outer.origin.x + outer.size.width &&
           inner.origin.y + inner.size.height <= outer.origin.y + outer.size.height;
}

bool ScreensTest::takesTaps(const stage::Widget* widget) {
    if (!widget || !widget->isTouchEnabled() || !widget->isEnabled()) return false;
    for (const stage::Node* node = widget; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

stage::Button* ScreensTest::buttonOnScreen(const std::string& shown) {
    stage::Button* found = nullptr;
    stage::Headless::find([&](const stage::Node* node) {
        const auto* label = dynamic_cast<const stage::Label*>(node);
        if (!label || label->getString() != shown) return false;
        // The nearest button above the label decides. If it cannot be tapped, the search goes on
        // with the next label of the same text.
        for (const stage::Node* up = label; up; up = up->getParent()) {
            const auto* button = dynamic_cast<const stage::Button*>(up);
            if (!button) continue;
            // A button scrolled out of its page or list fails its own hit test.
            if (takesTaps(button) && button->hitTest(stage::Headless::centreOf(button))) {
                found = const_cast<stage::Button*>(button);
                return true;
            }
            return false;
        }
        return false;
    });
    return found;
}

void ScreensTest::tapButton(const std::string& shown) {
    stage::Button* button = buttonOnScreen(shown);
    // A fatal assertion leaves only this helper; the calling test runs on unless it checks for
    // failure itself.
    ASSERT_NE(button, nullptr) << "no button on screen shows \"" << shown << "\"";
    tap(button);
}

int ScreensTest::sent(const std::string& evt) {
    // The closing quote makes the match exact: an event "move" does not also count "moved".
    const std::string marker = R"("evt":")" + evt + "\"";
    int n = 0;
    for (const std::string& line : game->log().texts()) {
        if (line.find("====> SEND") != std::string::npos &&
            line.find(marker) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

bool ScreensTest::logged(const std::string& line) {
    return game->log().contains(line);
}

int ScreensTest::logIndex(const std::string& line) {
    const std::vector<std::string> lines = game->log().texts();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == line) return static_cast<int>(i);
    }
    return -1;
}

void ScreensTest::shot(const std::string& name) {
    const char* folder = std::getenv("VELKOR_SHOTS");
    if (!folder || !*folder) return;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(game->screenshot((std::filesystem::path(folder) / (name + ".png")).string()));
}
