// STAND-IN until the popups is written: the ProfileView popup's class and factory, an empty layer.
// Main thread only.
#pragma once

#include "scene/Ref.h"
#include "screens/PopupBase.h"

class ProfileView : public PopupBase {
  public:
    static ProfileView* createPop() { return stage::make<ProfileView>(); }
};
