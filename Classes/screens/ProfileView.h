// The signed-in user's card, with a button that changes the name. The screen
// router opens it from the lobby's avatar and refreshes it after a name
// change. Main thread only.
#pragma once

#include "screens/PopupBase.h"

class ProfileView : public PopupBase {
  public:
    static ProfileView* createPop();
    // Shows the user's whole name.
    void updatePopup() override;
    void outFunction() override;

    stage::Label* nameLabel = nullptr;

  private:
    void openNameEditor();
};
