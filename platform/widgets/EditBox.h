#pragma once

// A one-line text field: tapping it starts editing, typed UTF-8 text goes in at
// the caret, characters (not bytes) count against the maximum length, and the
// input mode filters what may be typed. Return, or a tap anywhere else, ends
// the editing and tells the delegate before that tap acts. Anchored at its
// centre. Main thread only.

#include <string>

#include "scene/Director.h"
#include "scene/Label.h"
#include "widgets/Widget.h"

namespace stage {

class EditBox;
class NineSliceSprite;

// Told about an edit box's editing; only the return is required.
class EditBoxDelegate {
  public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* /*box*/) {}
    virtual void editBoxTextChanged(EditBox* /*box*/, const std::string& /*text*/) {}
    virtual void editBoxEditingDidEnd(EditBox* /*box*/) {}
    // The editing ended (return pressed or a tap elsewhere).
    virtual void editBoxReturn(EditBox* box) = 0;
};

class EditBox : public Widget {
  public:
    enum class InputMode {
        ANY = 0,
        EMAIL_ADDRESS = 1,
        NUMERIC = 2,
        PHONE_NUMBER = 3,
        URL = 4,
        DECIMAL = 5,
        SINGLE_LINE = 6
    };
    enum class InputFlag {
        PASSWORD = 0,
        SENSITIVE = 1,
        INITIAL_CAPS_WORD = 2,
        INITIAL_CAPS_SENTENCE = 3,
        INITIAL_CAPS_ALL_CHARACTERS = 4,
        LOWERCASE_ALL_CHARACTERS = 5
    };
    enum class KeyboardReturnType { DEFAULT, DONE, SEND, SEARCH, GO, NEXT };

    // A box of `size` over a nine-slice background (the box takes ownership).
    static EditBox* create(const Size& size, NineSliceSprite* normalBackground,
                           NineSliceSprite* pressedBackground = nullptr,
                           NineSliceSprite* disabledBackground = nullptr);
    static EditBox* create(const Size& size, const std::string& normalImage);
    bool init() override;

    void setText(const std::string& utf8);
    const std::string& getText() const { return text_; }
    void setFont(const std::string& fontFile, float size);
    void setFontColor(const Color3B& color);
    void setFontColor(const Color4B& color);
    void setPlaceHolder(const std::string& utf8);
    void setPlaceholderFont(const std::string& fontFile, float size);
    void setPlaceholderFontColor(const Color3B& color);
    void setPlaceholderFontColor(const Color4B& color);
    // At most this many characters (a negative value: no limit).
    void setMaxLength(int characters);
    void setInputMode(InputMode mode);
    InputMode getInputMode() const { return mode_; }
    void setInputFlag(InputFlag flag);
    void setReturnType(KeyboardReturnType type) { returnType_ = type; }
    void setTextHorizontalAlignment(TextHAlignment alignment);
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }

    // Editing: begins as a tap on the box would, ends as return would.
    void openKeyboard();
    void endEditing();
    bool isEditing() const { return editing_; }
    // The caret's place, in characters from the start.
    int getCaretIndex() const { return caret_; }

    // Text entry from the director while editing.
    void insertText(const std::string& utf8);
    void handleKey(EditKey key);

    void setContentSize(const Size& size) override;
    void onTouchEnded(const Touch& touch) override;
    void onExit() override;
    void draw(DrawContext& context, const Affine& world) override;

  private:
    bool accepts(char32_t c, const std::u32string& current) const;
    void refresh();
    std::string shownText() const;

    NineSliceSprite* background_ = nullptr;
    Label* textLabel_ = nullptr;
    Label* placeholderLabel_ = nullptr;
    EditBoxDelegate* delegate_ = nullptr;
    std::string text_;
    std::string placeholder_;
    int maxLength_ = -1;
    int caret_ = 0;
    InputMode mode_ = InputMode::SINGLE_LINE;
    InputFlag flag_ = InputFlag::INITIAL_CAPS_ALL_CHARACTERS;
    KeyboardReturnType returnType_ = KeyboardReturnType::DEFAULT;
    TextHAlignment alignment_ = TextHAlignment::LEFT;
    bool editing_ = false;
};

}  // namespace stage
