// Asks for one short line of text: an optional message, a one-line edit box
// and a confirm button whose callback receives the text. The panel's height
// follows its content. A confirmed empty entry hands over the initial text
// (or the prompt), never an empty one. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "screens/PopupBase.h"
#include "widgets/EditBox.h"

class PopupText : public PopupBase, public stage::EditBoxDelegate {
  public:
    using ResultCallback = std::function<void(std::string)>;
    static constexpr int kMaxLength = 18;

    static PopupText* create(const std::string& title, const std::string& message,
                             const std::string& buttonText, ResultCallback onResult,
                             const std::string& initialText, stage::EditBox::InputMode mode,
                             bool closeOnOk);
    void editBoxReturn(stage::EditBox* box) override;
    // Keeps a long entry inside the box while it is typed.
    void editBoxTextChanged(stage::EditBox* box, const std::string& text) override;

    std::string inputText;
    std::string placeholderText;

  private:
    void buildView(const std::string& message, const std::string& buttonText,
                   ResultCallback onResult, const std::string& initialText,
                   stage::EditBox::InputMode mode, bool closeOnOk);
};
