// The message dialog: a title, a centred message that wraps, and one or two
// buttons with a callback each; optionally it closes on a button tap. The
// screen router adds it to the running scene. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "screens/PopupBase.h"

class PopupDialog2Btn : public PopupBase {
  public:
    // An empty second text gives a one-button dialog.
    static PopupDialog2Btn* createPop(const std::string& title, const std::string& message,
                                      const std::string& firstText, std::function<void()> onFirst,
                                      const std::string& secondText, std::function<void()> onSecond,
                                      bool closeOnClick);

  private:
    void buildView(const std::string& message, const std::string& firstText,
                   std::function<void()> onFirst, const std::string& secondText,
                   std::function<void()> onSecond, bool closeOnClick);
};
