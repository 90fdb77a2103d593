// The list of finished games kept on the device, oldest first, each row
// labelled with its save time; a tap opens the game in the replay viewer. The
// screen router opens it from the lobby's menu. Main thread only.
#pragma once

#include <string>

#include "screens/PopupBase.h"

namespace stage {
class Widget;
}

class SavedView : public PopupBase {
  public:
    static SavedView* createPop();
    void outFunction() override;
    stage::Widget* initItem(const std::string& record);

  private:
    float rowHeight = 0;
};
