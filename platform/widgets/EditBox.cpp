/*
 * Holds the text as UTF-8 but edits it by character: insertText() and handleKey() decode text_,
 * change it at caret_, encode it again, refresh the labels and tell the delegate. openKeyboard()
 * registers the box with the director and starts the blink; endEditing() undoes both and reports
 * the end. The labels are only a view of text_, rebuilt by refresh(). caret_ counts characters and
 * must stay between 0 and the text's length, since insertText() uses it as an offset unchecked.
 */
#include "widgets/EditBox.h"

#include <cmath>

#include "scene/DrawContext.h"
#include "scene/NineSliceSprite.h"
#include "scene/Utf8.h"
#include "sdl/Backend.h"

namespace stage {
namespace {

constexpr const char* kBlinkKey = "stage.caret";
constexpr float kBlinkSeconds = 0.5f;
constexpr float kTextInset = 14;
constexpr float kCaretWidth = 2;
constexpr const char* kDefaultFont = "fonts/tahoma.ttf";
constexpr float kDefaultFontSize = 20;

bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

}  // namespace

EditBox* EditBox::create(const Size& size, NineSliceSprite* normalBackground,
                         NineSliceSprite* /*pressedBackground*/,
                         NineSliceSprite* /*disabledBackground*/) {
    auto* box = make<EditBox>();
    if (normalBackground) {
        // Set before setContentSize() below, which sizes and centres the background. The z order
        // of -1 keeps it under the labels at 1.
        box->background_ = normalBackground;
        box->addChild(normalBackground, -1);
    }
    box->setContentSize(size);
    return box;
}

EditBox* EditBox::create(const Size& size, const std::string& normalImage) {
    return create(size, NineSliceSprite::create(normalImage));
}

bool EditBox::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    textLabel_ = Label::createWithTTF("", kDefaultFont, kDefaultFontSize);
    placeholderLabel_ = Label::createWithTTF("", kDefaultFont, kDefaultFontSize);
    placeholderLabel_->setColor(Color3B::GRAY);
    addChild(textLabel_, 1);
    addChild(placeholderLabel_, 1);
    return true;
}

void EditBox::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    if (background_) {
        background_->setContentSize(size);
        background_->setPosition(size.width / 2, size.height / 2);
    }
    refresh();
}

void EditBox::refresh() {
    // A size can arrive before init() has made the labels. They are made one after the other, so
    // one test covers both.
    if (!textLabel_) return;
    const Size size = getContentSize();
    // Each anchor matches its alignment, so longer text grows away from the pinned edge. In a box
    // 200 wide, left text starts at 14 and right text ends at 186.
    for (Label* label : {textLabel_, placeholderLabel_}) {
        switch (alignment_) {
            case TextHAlignment::LEFT:
                label->setAnchorPoint(Vec2(0, 0.5f));
                label->setPosition(kTextInset, size.height / 2);
                break;
            case TextHAlignment::CENTER:
                label->setAnchorPoint(Vec2(0.5f, 0.5f));
                label->setPosition(size.width / 2, size.height / 2);
                break;
            case TextHAlignment::RIGHT:
                label->setAnchorPoint(Vec2(1, 0.5f));
                label->setPosition(size.width - kTextInset, size.height / 2);
                break;
        }
    }
    textLabel_->setString(shownText());
    placeholderLabel_->setString(placeholder_);
    placeholderLabel_->setVisible(text_.empty());
    textLabel_->setVisible(!text_.empty());
    markDirty();
}

// Gives one bullet per character, so caret_ counts the same places in the dots as in the text and
// draw() can measure either.
std::string EditBox::shownText() const {
    if (flag_ != InputFlag::PASSWORD) return text_;
    std::string dots;
    for (int i = utf8::length(text_); i > 0; --i) dots += "\u2022";
    return dots;
}

// Text set from code moves the caret to the end and passes by accepts(), the maximum length and
// the delegate.
void EditBox::setText(const std::string& utf8) {
    text_ = utf8;
    caret_ = utf8::length(text_);
    refresh();
}

void EditBox::setFont(const std::string& fontFile, float size) {
    textLabel_->setTTFConfig(fontFile, size);
    refresh();
}

void EditBox::setFontColor(const Color3B& color) {
    textLabel_->setColor(color);
}

void EditBox::setFontColor(const Color4B& color) {
    textLabel_->setColor(Color3B(color.r, color.g, color.b));
    textLabel_->setOpacity(color.a);
}

void EditBox::setPlaceHolder(const std::string& utf8) {
    placeholder_ = utf8;
    refresh();
}

void EditBox::setPlaceholderFont(const std::string& fontFile, float size) {
    placeholderLabel_->setTTFConfig(fontFile, size);
    refresh();
}

void EditBox::setPlaceholderFontColor(const Color3B& color) {
    placeholderLabel_->setColor(color);
}

void EditBox::setPlaceholderFontColor(const Color4B& color) {
    placeholderLabel_->setColor(Color3B(color.r, color.g, color.b));
    placeholderLabel_->setOpacity(color.a);
}

// Takes effect at the next insertion; text already in the box is not cut.
void EditBox::setMaxLength(int characters) {
    maxLength_ = characters;
}

void EditBox::setInputMode(InputMode mode) {
    mode_ = mode;
}

void EditBox::setInputFlag(InputFlag flag) {
    flag_ = flag;
    refresh();
}

void EditBox::setTextHorizontalAlignment(TextHAlignment alignment) {
    alignment_ = alignment;
    refresh();
}

void EditBox::openKeyboard() {
    if (editing_ || !isEnabled()) return;
    editing_ = true;
    caret_ = utf8::length(text_);
    Director::getInstance()->setEditingBox(this);
    // Asks for a redraw every half second, so draw() can show or hide the caret. The key lets
    // endEditing() and onExit() stop it.
    schedule([](float) { Node::markDirty(); }, kBlinkSeconds, kBlinkKey);
    markDirty();
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::endEditing() {
    if (!editing_) return;
    // Cleared before any outside call, so a nested endEditing() returns at once and the end is
    // reported once.
    editing_ = false;
    unschedule(kBlinkKey);
    Director* director = Director::getInstance();
    // Another box may have registered by now; its registration must not be wiped.
    if (director->getEditingBox() == this) director->setEditingBox(nullptr);
    markDirty();
    // The delegate may let go of the box in its first call, so this reference holds it through the
    // second. delegate_ is tested again because that call may also have cleared it.
    const RefPtr<EditBox> keep(this);
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
    if (delegate_) delegate_->editBoxReturn(this);
}

bool EditBox::accepts(char32_t c, const std::u32string& current) const {
    // Control characters are refused in every mode, so a typed or pasted line break never enters
    // the text.
    if (c < 0x20 || c == 0x7F) return false;
    switch (mode_) {
        case InputMode::NUMERIC:
            return isDigit(c);
        case InputMode::DECIMAL:
            // current already holds the characters accepted earlier in the same insertion, so
            // pasting "1.2.3" into an empty box gives "1.23".
            return isDigit(c) || (c == U'.' && current.find(U'.') == std::u32string::npos);
        case InputMode::PHONE_NUMBER:
            return isDigit(c) ||
                   std::u32string_view(U"+-() *#").find(c) != std::u32string_view::npos;
        default:
            return true;
    }
}

void EditBox::insertText(const std::string& utf8Text) {
    if (!editing_) return;
    std::u32string current = utf8::decode(text_);
    bool changed = false;
    for (char32_t c : utf8::decode(utf8Text)) {
        if (!accepts(c, current)) continue;
        // A refused character is skipped, but a full box ends the loop: with a limit of 5, adding
        // "defg" after "abc" leaves "abcde".
        if (maxLength_ >= 0 && static_cast<int>(current.size()) >= maxLength_) break;
        current.insert(current.begin() + caret_, c);
        ++caret_;
        changed = true;
    }
    if (!changed) return;
    text_ = utf8::encode(current);
    refresh();
    // Comes last, once text, caret and labels agree. The delegate receives a reference to text_
    // itself, so a setText() made inside the callback changes what it is reading.
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

void EditBox::handleKey(EditKey key) {
    if (!editing_) return;
    std::u32string current = utf8::decode(text_);
    const int length = static_cast<int>(current.size());
    bool changed = false;
    switch (key) {
        case EditKey::BACKSPACE:
            if (caret_ > 0) {
                // The caret steps back first and then names the character to erase: in "abc" with
                // the caret at 2, "b" goes and the caret is left at 1. DELETE erases after the
                // caret and leaves it in place.
                current.erase(static_cast<std::size_t>(--caret_), 1);
                changed = true;
            }
            break;
        case EditKey::DELETE:
            if (caret_ < length) {
                current.erase(static_cast<std::size_t>(caret_), 1);
                changed = true;
            }
            break;
        case EditKey::LEFT:
            caret_ = std::max(0, caret_ - 1);
            break;
        case EditKey::RIGHT:
            caret_ = std::min(length, caret_ + 1);
            break;
        case EditKey::HOME:
            caret_ = 0;
            break;
        case EditKey::END:
            caret_ = length;
            break;
        case EditKey::RETURN:
        case EditKey::ESCAPE:
            endEditing();
            // Returns at once because the box may be gone after endEditing() has told the
            // delegate.
            return;
    }
    markDirty();
    if (!changed) return;
    text_ = utf8::encode(current);
    refresh();
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

void EditBox::onTouchEnded(const Touch& touch) {
    const bool inside = isHighlighted() && hitTest(touch.location);
    Widget::onTouchEnded(touch);
    if (inside) openKeyboard();
}

void EditBox::onExit() {
    // Leaving the screen ends the editing without a word to the delegate,
    // which is usually leaving with it.
    if (editing_) {
        editing_ = false;
        unschedule(kBlinkKey);
        Director* director = Director::getInstance();
        if (director->getEditingBox() == this) director->setEditingBox(nullptr);
    }
    Widget::onExit();
}

void EditBox::draw(DrawContext& context, const Affine& world) {
    if (!editing_) return;
    const double t = Director::getInstance()->getTotalTime();
    // Even half-seconds show the caret and odd ones hide it: 1.2 s falls in step 2 and shows, 1.7
    // s in step 3 and hides.
    if (static_cast<long long>(std::floor(t / kBlinkSeconds)) % 2 == 1) return;
    // The caret stands after the characters before it, in the text label's frame.
    const std::u32string shown = utf8::decode(shownText());
    const std::string before =
        utf8::encode(shown.substr(0, static_cast<std::size_t>(std::max(0, caret_))));
    // Measured in the label's own style so the caret lands between glyphs. With the label's left
    // edge at 14 and 18 of text before the caret, x is 32.
    const float prefix = backend::layoutText(textLabel_->getStyle(), before).size.width;
    const float height = textLabel_->getFontSize() * 1.2f;
    const Label* reference = text_.empty() ? placeholderLabel_ : textLabel_;
    const Rect box = reference->getBoundingBox();
    float x = box.origin.x + prefix;
    // With no text there is nothing to measure, so the caret goes where the alignment puts the
    // first character: 14, 100 or 186 in a box 200 wide.
    if (text_.empty()) {
        x = alignment_ == TextHAlignment::LEFT     ? kTextInset
            : alignment_ == TextHAlignment::CENTER ? getContentSize().width / 2
                                                   : getContentSize().width - kTextInset;
    }
    // Centres the caret on the box: font size 20 gives a height of 24, which in a box 40 high
    // starts at 8.
    const float y = getContentSize().height / 2 - height / 2;
    const Color3B c = textLabel_->getDisplayedColor();
    context.fillRect(Size(kCaretWidth, height), world * Affine{1, 0, 0, 1, x, y},
                     Color4B(c, getDisplayedOpacity()));
}

}  // namespace stage
