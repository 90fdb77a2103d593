/*
 * Layers a picture button under a frame sprite. The frame is created even when it is not shown,
 * because init derives the picture's scale from its height; change then swaps the textures and
 * keeps that scale.
 */
#include "screens/Avatar.h"

#include <cstdio>

#include "app/ResourcePaths.h"
#include "app/Util.h"
#include "scene/Ref.h"
#include "scene/Sprite.h"
#include "services/Log.h"
#include "widgets/Button.h"

namespace {

constexpr float kPictureShareOfFrame = 0.92f;
constexpr int kPictureZ = 1;
constexpr int kFrameZ = 2;

// A size of zero in either direction counts as a missing picture and falls back to picture 0.
std::string pictureOf(int avatarId) {
    char file[64];
    std::snprintf(file, sizeof file, res::kAvatarPattern, avatarId);
    const stage::Size size = Util::getSizeRes(file);
    if (size.width > 0 && size.height > 0) return file;
    stage::log("Avatar %d has no picture", avatarId);
    return res::kAvatar0;
}

}  // namespace

Avatar* Avatar::createWithFrame(int avatarId) {
    return build(avatarId, true);
}

Avatar* Avatar::createNoFrame(int avatarId) {
    return build(avatarId, false);
}

Avatar* Avatar::build(int avatarId, bool withFrame) {
    auto* widget = stage::make<Avatar>();
    if (!widget) return nullptr;
    widget->frame->setVisible(withFrame);
    widget->avatar->setVisible(true);
    widget->change(avatarId);
    return widget;
}

bool Avatar::init() {
    if (!stage::Node::init()) return false;
    frame = stage::Sprite::create(res::kAvatarFrame);
    addChild(frame, kFrameZ);
    avatar = stage::Button::create(res::kAvatar0, res::kAvatar0);
    const float pictureHeight = avatar->getContentSize().height;
    if (pictureHeight > 0) {
        // With a frame 100 high and a picture 184 high, the scale is 100 * 0.92 / 184 = 0.5, so
        // the picture fills 92% of the frame's height.
        avatar->setScale(frame->getContentSize().height * kPictureShareOfFrame / pictureHeight);
    }
    addChild(avatar, kPictureZ);
    return true;
}

void Avatar::change(int avatarId) {
    const float scale = avatar->getScale();
    const std::string file = pictureOf(avatarId);
    avatar->loadTextures(file, file);
    avatar->setScale(scale);
}

// The function must not be empty, since a tap calls it without a test.
void Avatar::onClickAvatar(std::function<void()> onClick) {
    avatar->addClickEventListener([onClick = std::move(onClick)](stage::Ref*) { onClick(); });
}

stage::Size Avatar::getSize() const {
    return frame->isVisible() ? frame->getContentSize() : avatar->getContentSize();
}
