// STAND-IN until the lobby sub-screens is written: the LessonView sub-screen's class and factory,
// an empty panel. Main thread only.
#pragma once

#include "scene/Ref.h"
#include "screens/LobbyScreenBase.h"

class LessonView : public LobbyScreenBase {
  public:
    static LessonView* createView() { return stage::make<LessonView>(); }
};
