// STAND-IN until the popups is written: the base of the modal popups with its refresh operation.
// Main thread only.
#pragma once

#include "scene/Layer.h"

class PopupBase : public stage::Layer {
  public:
    // Refreshes the popup's content.
    virtual void updatePopup() { ++updates; }

    int updates = 0;
};
