/*
 * Draws one of several pictures according to the widget's state and lays a title label over it,
 * made on first need. The normal picture sets the button's size until a caller gives one through
 * setContentSize; later loads then leave it alone. The picture setters store their state and mark
 * the node dirty, and draw() chooses file, tint and transform afresh each time. The title is a
 * child node, so the picture's zoom does not touch it.
 */
#include "widgets/Button.h"

#include "scene/DrawContext.h"
#include "scene/Label.h"
#include "sdl/Backend.h"

namespace stage {
namespace {

// The title draws above any child added at an ordinary z order.
constexpr int kTitleZOrder = 1 << 20;
constexpr const char* kDefaultTitleFont = "fonts/tahoma.ttf";

}  // namespace

// Initialisation comes before autorelease(), so a button that fails is deleted here directly and
// the caller gets null.
Button* Button::create(const std::string& normalImage, const std::string& pressedImage,
                       const std::string& disabledImage) {
    auto* button = new Button();
    if (!button->initWithImages(normalImage, pressedImage, disabledImage)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

Button* Button::create() {
    return make<Button>();
}

bool Button::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

bool Button::initWithImages(const std::string& normal, const std::string& pressed,
                            const std::string& disabled) {
    if (!init()) return false;
    loadTextures(normal, pressed, disabled);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
}

void Button::loadTextureNormal(const std::string& file) {
    normal_ = file;
    normalSize_ = file.empty() ? Size() : backend::imageSize(file);
    // Calls the Node version because the override would set customSize_ and freeze the size at the
    // first picture. Loading 80x40 and then 100x50 gives 100x50, but after setContentSize(200x60)
    // both loads leave 200x60.
    if (!customSize_) Node::setContentSize(normalSize_);
    centreTitle();
    markDirty();
}

void Button::loadTexturePressed(const std::string& file) {
    pressed_ = file;
    // The size is dropped: a pressed picture is stretched to the button's own size and never
    // changes it.
    if (!file.empty()) backend::imageSize(file);
    markDirty();
}

void Button::loadTextureDisabled(const std::string& file) {
    disabled_ = file;
    if (!file.empty()) backend::imageSize(file);
    markDirty();
}

void Button::setScale9Enabled(bool on) {
    scale9_ = on;
    markDirty();
}

void Button::setContentSize(const Size& size) {
    customSize_ = true;
    Node::setContentSize(size);
    centreTitle();
}

void Button::centreTitle() {
    if (title_) title_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
}

// The title setters come through here, so any of them creates the label; the getters do not, and
// answer an empty text or white while there is none.
Label* Button::getTitleLabel() {
    if (!title_) {
        title_ = Label::createWithTTF("", titleFont_.empty() ? kDefaultTitleFont : titleFont_,
                                      titleFontSize_);
        addChild(title_, kTitleZOrder);
        centreTitle();
    }
    return title_;
}

void Button::setTitleText(const std::string& text) {
    getTitleLabel()->setString(text);
}

std::string Button::getTitleText() const {
    return title_ ? title_->getString() : std::string();
}

void Button::setTitleFontName(const std::string& fontFile) {
    // Stored before the label is fetched, so a label created by this call is already built with
    // the new font.
    titleFont_ = fontFile;
    getTitleLabel()->setTTFConfig(fontFile, titleFontSize_);
}

void Button::setTitleFontSize(float size) {
    titleFontSize_ = size;
    getTitleLabel()->setSystemFontSize(size);
}

void Button::setTitleColor(const Color3B& color) {
    getTitleLabel()->setColor(color);
}

Color3B Button::getTitleColor() const {
    return title_ ? title_->getColor() : Color3B::WHITE;
}

void Button::setCascadeOpacityEnabled(bool on) {
    titleOpacityOff_ = !on;
    Widget::setCascadeOpacityEnabled(on);
    markDirty();
}

bool Button::passesOpacityTo(const Node* child) const {
    // The title is part of the button: it fades with it unless cascading was
    // turned off. Other children follow only where cascading is on.
    if (child == title_) return !titleOpacityOff_;
    return Widget::passesOpacityTo(child);
}

void Button::onPressStateChanged() {
    markDirty();
}

void Button::draw(DrawContext& context, const Affine& world) {
    std::string file = normal_;
    Color4B tint = drawTint();
    // The disabled picture wins over the pressed one and takes the plain displayed colour and
    // opacity in place of drawTint().
    if (!isEnabled() && !disabled_.empty()) {
        file = disabled_;
        tint = Color4B(getDisplayedColor(), getDisplayedOpacity());
    } else if (isHighlighted() && !pressed_.empty()) {
        file = pressed_;
    }
    if (file.empty() || tint.a == 0) return;
    const Size size = getContentSize();
    Affine m = world;
    if (isHighlighted() && zoomOnPress_) {
        // Grows about the centre while pressed.
        const float k = 1 + zoomScale_;
        // The shift puts half of the growth on each side: at k = 1.1 a width of 100 moves by -5
        // and spans -5 to 105.
        m = m * Affine{k, 0, 0, k, size.width * (1 - k) / 2, size.height * (1 - k) / 2};
    }
    if (scale9_)
        context.drawNineSlice(file, capInsets_, size, m, tint);
    else
        context.drawImage(file, Rect(), size, m, tint);
}

}  // namespace stage
