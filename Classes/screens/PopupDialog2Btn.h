// STAND-IN until the message dialogs is written: the two-button dialog's class and factory, keeping
// what it was given. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "scene/Ref.h"
#include "screens/PopupBase.h"

class PopupDialog2Btn : public PopupBase {
  public:
    static PopupDialog2Btn* createPop(const std::string& title, const std::string& message,
                                      const std::string& firstText, std::function<void()> onFirst,
                                      const std::string& secondText, std::function<void()> onSecond,
                                      bool closeOnClick) {
        auto* dialog = stage::make<PopupDialog2Btn>();
        dialog->title = title;
        dialog->message = message;
        dialog->firstText = firstText;
        dialog->onFirst = std::move(onFirst);
        dialog->secondText = secondText;
        dialog->onSecond = std::move(onSecond);
        dialog->closeOnClick = closeOnClick;
        return dialog;
    }

    std::string title, message, firstText, secondText;
    std::function<void()> onFirst, onSecond;
    bool closeOnClick = true;
};
