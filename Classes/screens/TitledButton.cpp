/*
 * Builds captioned buttons and recolours their captions as they are turned on or off. Both
 * factories place the title from the button's height at that moment, so a button resized
 * afterwards needs its title placed again.
 */
#include "screens/TitledButton.h"

#include "scene/Label.h"
#include "widgets/Button.h"

namespace screens {

namespace {

constexpr float kSizedTitleShare = 0.5f;
// The share of its brightness that a disabled picture keeps.
constexpr stage::Color3B kInertCaption{150, 150, 150};
constexpr float kSizedTitleHeight = 0.55f;

void setTitle(stage::Button* button, const std::string& title, const std::string& font,
              float fontSize, float titleHeight) {
    button->setTitleFontName(font);
    button->setTitleFontSize(fontSize);
    button->setTitleText(title);
    button->getTitleLabel()->setPositionY(button->getContentSize().height * titleHeight);
}

}  // namespace

stage::Button* createTitledButton(const std::string& image, const std::string& title,
                                  const std::string& font, float fontSize, float titleHeight) {
    auto* button = stage::Button::create(image);
    setTitle(button, title, font, fontSize, titleHeight);
    return button;
}

void setCaptionedEnabled(stage::Button* button, bool enabled) {
    button->setEnabled(enabled);
    // Enabling sets white and does not bring back an earlier colour, so a caption coloured
    // otherwise loses that colour here.
    button->setTitleColor(enabled ? stage::Color3B::WHITE : kInertCaption);
}

stage::Button* createSizedButton(const std::string& image, const stage::Size& size,
                                 const std::string& title, const std::string& font) {
    auto* button = stage::Button::create(image);
    button->setScale9Enabled(true);
    button->setContentSize(size);
    // Must follow setContentSize, whose height it uses. A height of 80 gives letters of size 40
    // centred at 44.
    setTitle(button, title, font, size.height * kSizedTitleShare, kSizedTitleHeight);
    return button;
}

}  // namespace screens
