// STAND-IN until the popups is written: the SettingView popup's class and factory, an empty layer.
// Main thread only.
#pragma once

#include "scene/Ref.h"
#include "screens/PopupBase.h"

class SettingView : public PopupBase {
  public:
    static SettingView* createPop() { return stage::make<SettingView>(); }
};
