#include "screens/FitText.h"

#include "scene/Label.h"

namespace screens {

void setTextWithin(stage::Label* label, const std::string& text, float margin) {
    label->setString(text);
    label->setScale(1);
    const stage::Node* box = label->getParent();
    if (!box) return;
    const float room = box->getContentSize().width - 2 * margin;
    const float width = label->getContentSize().width;
    if (room > 0 && width > room) label->setScale(room / width);
}

}  // namespace screens
