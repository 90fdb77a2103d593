// A user's picture chosen by avatar id, optionally inside a frame, that can
// report taps. The seat panels, the result panel, the lobby's header, the
// profile, player-information and settings popups show it. Main thread only.
#pragma once

#include <functional>

#include "scene/Node.h"

namespace stage {
class Button;
class Sprite;
}  // namespace stage

class Avatar : public stage::Node {
  public:
    static Avatar* createWithFrame(int avatarId);
    static Avatar* createNoFrame(int avatarId);

    bool init() override;
    // Shows the picture of another id at the picture's present scale; an id
    // without a packaged picture shows picture 0.
    void change(int avatarId);
    void onClickAvatar(std::function<void()> onClick);
    // The frame's size while the frame shows, else the picture's unscaled size.
    stage::Size getSize() const;
    stage::Sprite* getFrame() const { return frame; }
    stage::Button* getAvatar() const { return avatar; }

  private:
    static Avatar* build(int avatarId, bool withFrame);

    stage::Sprite* frame = nullptr;
    stage::Button* avatar = nullptr;
};
