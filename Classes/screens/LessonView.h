// The lobby sub-screen that the online-rank button opens: a titled panel with
// nothing in it yet. Main thread only.
#pragma once

#include <string>

#include "screens/LobbyScreenBase.h"

class LessonView : public LobbyScreenBase {
  public:
    static LessonView* createView();
    void initView() {}
    void initItem(const std::string& /*item*/) {}
};
