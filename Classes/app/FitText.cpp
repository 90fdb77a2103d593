#include "app/FitText.h"

#include "scene/Label.h"
#include "widgets/EditBox.h"

namespace textfit {

namespace {

// Room kept free at each end of an edit box.
constexpr float kEditMargin = 8;

}  // namespace

void shrinkToWidth(stage::Label* label, float width) {
    label->setScale(1);
    const float natural = label->getContentSize().width;
    if (width > 0 && natural > width) label->setScale(width / natural);
}

void setTextWithin(stage::Label* label, const std::string& text, float margin) {
    label->setString(text);
    const stage::Node* box = label->getParent();
    if (box) shrinkToWidth(label, box->getContentSize().width - 2 * margin);
}

void fitEditText(stage::EditBox* box, const std::string& text, const std::string& font,
                 float fontSize) {
    const float room = box->getContentSize().width - 2 * kEditMargin;
    const float width = stage::Label::createWithTTF(text, font, fontSize)->getContentSize().width;
    box->setFont(font, room > 0 && width > room ? fontSize * room / width : fontSize);
}

}  // namespace textfit
