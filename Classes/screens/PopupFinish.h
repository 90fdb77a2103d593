// The choice after a finished game: view it move by move, play again with the
// same settings (the colours swapped against the computer), or go home. The
// buttons take taps from the first frame, while the panel still grows in; the
// first tap locks all three. The game scene adds it. Main thread only.
#pragma once

#include "screens/PopupBase.h"

class PopupFinish : public PopupBase {
  public:
    static constexpr stage::Size kSize{650, 700};

    static PopupFinish* createPop();
    void onEnter() override;

  private:
    void keepToastClear();
    void buildView();
    void onViewGame();
    static void onNewGame();
    static void onHome();
};
