/*
 * Fits a label to a width by scaling it down: the scale goes back to 1 first, so a label shrunk
 * for a long text regains its full size for a short one.
 */
#include "screens/FitText.h"

#include "scene/Label.h"

namespace screens {

void shrinkToWidth(stage::Label* label, float width) {
    label->setScale(1);
    const float natural = label->getContentSize().width;
    // A label 200 wide in a width of 150 gets scale 0.75.
    if (width > 0 && natural > width) label->setScale(width / natural);
}

void setTextWithin(stage::Label* label, const std::string& text, float margin) {
    label->setString(text);
    const stage::Node* box = label->getParent();
    if (box) shrinkToWidth(label, box->getContentSize().width - 2 * margin);
}

}  // namespace screens
