// The online ranking sub-screen of the lobby: a titled panel that nothing
// opens. Main thread only.
#pragma once

#include "screens/LobbyScreenBase.h"

class OnlRankView : public LobbyScreenBase {
  public:
    static OnlRankView* createView();
    void initView() {}
};
