// The base of the lobby's sub-screens: a popup without dimming, close button
// or opening animation, whose panel slides in from one edge of the screen and
// later slides out over an edge while fading, after which the sub-screen
// removes itself. Taps beside the panel reach the lobby below. Main thread
// only.
#pragma once

#include <string>

#include "screens/PopupBase.h"

class LobbyScreenBase : public PopupBase {
  public:
    void initScreenBase(const stage::Size& size, const std::string& title);

    void moveInLeft();
    void moveInRight();
    void moveOutLeft();
    void moveOutRight();

  private:
    void slideIn(float fromX);
    void slideOut(float toX);
};
