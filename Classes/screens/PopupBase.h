// The base of every modal popup and of the lobby's sub-screens: a layer over
// the whole visible area with a dim layer below a centred panel, the panel's
// header row (title and optional close button) and the content area that a
// subclass fills. It springs the panel open and shrinks it away again. Once it
// has begun to close it takes no further tap, so no choice is made twice.
// Main thread only.
#pragma once

#include <functional>
#include <string>

#include "scene/Layer.h"
#include "scene/Types.h"

namespace stage {
class Button;
class Label;
class Layout;
}  // namespace stage

class PopupBase : public stage::Layer {
  public:
    // Rows of the panel: the header above the content area and a margin below it.
    static constexpr float kSideMargin = 21;
    static constexpr float kHeaderHeight = 84;
    static constexpr float kBottomMargin = 80;
    static constexpr std::uint8_t kDimOpacity = 125;

    static PopupBase* createBase(const stage::Size& size, const std::string& title, bool closeable,
                                 bool animate);

    // Builds the dim layer, the panel, its header and the content area, and
    // starts the opening animation when asked. Called once by every factory.
    void initBase(const stage::Size& size, const std::string& title, bool closeable, bool animate);
    void closeFunction(std::function<void()> onClose);
    // Shrinks the panel, fades the dimming and removes the popup 0.25 s later.
    void popOut();
    bool isClosing() const { return closing; }

    // Refreshes the content from current data.
    virtual void updatePopup() {}
    // Runs after the user closed the popup through its close button or dim layer.
    virtual void outFunction() {}

    stage::Label* titleLabel = nullptr;
    stage::Button* popupPanel = nullptr;
    stage::Button* closeButton = nullptr;
    stage::Button* dimLayer = nullptr;
    stage::Layout* contentLayout = nullptr;
    std::function<void()> func_close = [] {};

  private:
    void closeByUser();
    void stopTaking(stage::Node* node);
    bool closing = false;
};
