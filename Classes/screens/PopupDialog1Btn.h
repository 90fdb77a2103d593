// STAND-IN until the message dialogs is written: the one-button dialog's class and factory. Main
// thread only.
#pragma once

#include <functional>
#include <string>

#include "scene/Ref.h"
#include "screens/PopupDialog2Btn.h"

class PopupDialog1Btn : public PopupDialog2Btn {
  public:
    static PopupDialog1Btn* createPop(const std::string& title, const std::string& message,
                                      const std::string& buttonText, std::function<void()> onButton,
                                      bool closeOnClick) {
        auto* dialog = stage::make<PopupDialog1Btn>();
        dialog->title = title;
        dialog->message = message;
        dialog->firstText = buttonText;
        dialog->onFirst = std::move(onButton);
        dialog->closeOnClick = closeOnClick;
        return dialog;
    }
};
