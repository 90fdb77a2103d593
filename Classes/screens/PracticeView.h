// STAND-IN until the lobby sub-screens is written: the PracticeView sub-screen's class and factory,
// an empty panel. Main thread only.
#pragma once

#include "scene/Ref.h"
#include "screens/LobbyScreenBase.h"

class PracticeView : public LobbyScreenBase {
  public:
    static PracticeView* createView() { return stage::make<PracticeView>(); }
};
