// Builds the one-button form of the message dialog. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "screens/PopupDialog2Btn.h"

class PopupDialog1Btn {
  public:
    static PopupDialog2Btn* createPop(const std::string& title, const std::string& message,
                                      const std::string& buttonText, std::function<void()> onButton,
                                      bool closeOnClick) {
        return PopupDialog2Btn::createPop(
            title, message, buttonText, std::move(onButton), "", [] {}, closeOnClick);
    }
};
