// STAND-IN until the lobby sub-screens is written: the OnlRankView sub-screen's class and factory,
// an empty panel. Main thread only.
#pragma once

#include "scene/Ref.h"
#include "screens/LobbyScreenBase.h"

class OnlRankView : public LobbyScreenBase {
  public:
    static OnlRankView* createView() { return stage::make<OnlRankView>(); }
};
