// STAND-IN until the popups is written: the SavedView popup's class and factory, an empty layer.
// Main thread only.
#pragma once

#include "scene/Ref.h"
#include "screens/PopupBase.h"

class SavedView : public PopupBase {
  public:
    static SavedView* createPop() { return stage::make<SavedView>(); }
};
