// The application started headless for each test and settled in the lobby
// with its practice panel, with helpers that find and tap what a player sees
// and read what was sent. Pictures of the screen are written when
// VELKOR_SHOTS names a folder.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "scene/Director.h"
#include "scene/Headless.h"
#include "scene/Scene.h"
#include "support/GameDriver.h"

namespace stage {
class Button;
class Widget;
}  // namespace stage

class ScreensTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    static stage::Scene* running() { return stage::Director::getInstance()->getRunningScene(); }
    // The first node of type T under the running scene, in drawing order.
    template <typename T>
    static T* find(const stage::Node* root = nullptr) {
        return dynamic_cast<T*>(stage::Headless::find(
            [](const stage::Node* node) { return dynamic_cast<const T*>(node) != nullptr; }, root));
    }
    template <typename T>
    static int count() {
        int n = 0;
        for (stage::Node* child : running()->getChildren()) n += dynamic_cast<T*>(child) ? 1 : 0;
        return n;
    }
    static std::string text(const std::string& key);
    // A node's box on the screen, and whether one box lies within another.
    static stage::Rect worldBox(const stage::Node* node);
    static bool inside(const stage::Rect& inner, const stage::Rect& outer);
    // True when the widget would take a tap: visible, enabled, touch on.
    static bool takesTaps(const stage::Widget* widget);

    // Taps the button that shows this text (a text key's or a literal); fails
    // the test when none shows it.
    void tapButton(const std::string& shown);
    // The tappable button on screen that shows this text, or null.
    static stage::Button* buttonOnScreen(const std::string& shown);
    void tap(const stage::Node* node) { screen().tap(node); }
    void tap(const stage::Vec2& world) { screen().tap(world); }
    void advance(float seconds) { game->advance(seconds); }
    stage::Headless& screen() { return game->screen(); }

    // Game events sent to the host with this "evt".
    int sent(const std::string& evt);
    bool logged(const std::string& line);
    // Index of the first log line that equals `line`, or -1.
    int logIndex(const std::string& line);
    void shot(const std::string& name);

    std::unique_ptr<GameDriver> game;
};
