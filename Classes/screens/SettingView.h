// The settings: the user's avatar, name and id with two account buttons, and
// seven setting rows of which the music and sound-effects switches act. The
// screen router opens it from the lobby's menu. Main thread only.
#pragma once

#include "screens/PopupBase.h"

namespace stage {
class CheckBox;
class Widget;
}  // namespace stage

class SettingView : public PopupBase {
  public:
    static SettingView* createPop();
    void outFunction() override;

    stage::Widget* initInfoLay();
    stage::Widget* initSettingLay();

    stage::CheckBox* soundSwitch = nullptr;
    stage::CheckBox* musicSwitch = nullptr;
};
