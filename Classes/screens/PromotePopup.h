// The promotion choice: four buttons with the knight, bishop, rook and queen
// of the promoting side; a tap closes the popup and sends the choice to the
// host. It cannot be dismissed otherwise. The game scene adds it. Main thread
// only.
#pragma once

#include <string>

#include "screens/PopupBase.h"

class PromotePopup : public PopupBase {
  public:
    static constexpr stage::Size kSize{689, 350};

    // `team` is the promoting side, "W" or "B".
    static PromotePopup* createPop(const std::string& playerName, const std::string& team);

  private:
    void buildView(const std::string& playerName, const std::string& team);
};
