// STAND-IN until the popups are written: the text-entry popup, keeping what it
// was given; `submit` plays the OK button with a text. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "scene/Ref.h"
#include "screens/PopupBase.h"

class PopupText : public PopupBase {
  public:
    static PopupText* create(const std::string& title, const std::string& message,
                             const std::string& buttonText, const std::string& text, int inputMode,
                             bool closeOnOk, std::function<void(const std::string&)> onOk) {
        auto* popup = stage::make<PopupText>();
        popup->title = title;
        popup->message = message;
        popup->buttonText = buttonText;
        popup->text = text;
        popup->inputMode = inputMode;
        popup->closeOnOk = closeOnOk;
        popup->onOk = std::move(onOk);
        return popup;
    }

    void submit(const std::string& entered) {
        const stage::RefPtr<PopupText> keepAlive(this);
        if (onOk) onOk(entered);
        if (closeOnOk) removeFromParent();
    }

    std::string title, message, buttonText, text;
    int inputMode = 0;
    bool closeOnOk = true;
    std::function<void(const std::string&)> onOk;
};
