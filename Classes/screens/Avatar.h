// STAND-IN until the lobby's widgets are written: the avatar picture widget,
// a picture button by avatar id with an optional frame, reporting taps.
// Main thread only.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include "app/ResourcePaths.h"
#include "scene/Node.h"
#include "scene/Sprite.h"
#include "widgets/Button.h"

class Avatar : public stage::Node {
  public:
    static Avatar* createWithFrame(int id) { return build(id, true); }
    static Avatar* createNoFrame(int id) { return build(id, false); }

    bool init() override {
        if (!stage::Node::init()) return false;
        frame = stage::Sprite::create(res::kAvatarFrame);
        avatar = stage::Button::create(res::kAvatar0, res::kAvatar0, "");
        if (!frame || !avatar) return false;
        addChild(frame, 2);
        const float pictureHeight = avatar->getContentSize().height;
        if (pictureHeight > 0) {
            avatar->setScale(frame->getContentSize().height * 0.92f / pictureHeight);
        }
        addChild(avatar, 1);
        return true;
    }

    void change(int id) {
        char file[64];
        std::snprintf(file, sizeof file, res::kAvatarPattern, id);
        const float scale = avatar->getScale();
        avatar->loadTextures(file, file, "");
        avatar->setScale(scale);
    }

    void onClickAvatar(std::function<void()> action) {
        avatar->addClickEventListener([action = std::move(action)](stage::Ref*) { action(); });
    }

    stage::Size getSize() const {
        return frame->isVisible() ? frame->getContentSize() : avatar->getContentSize();
    }
    stage::Sprite* getFrame() const { return frame; }
    stage::Button* getAvatar() const { return avatar; }

  private:
    static Avatar* build(int id, bool withFrame) {
        auto* widget = stage::make<Avatar>();
        if (!widget) return nullptr;
        widget->frame->setVisible(withFrame);
        widget->avatar->setVisible(true);
        widget->change(id);
        return widget;
    }

    stage::Sprite* frame = nullptr;
    stage::Button* avatar = nullptr;
};
