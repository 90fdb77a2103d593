#include "app/FitText.h"

#include <vector>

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

void cutToHeight(stage::Label* label, const std::string& text, float height) {
    label->setString(text);
    if (label->getContentSize().height <= height) return;
    // Where a cut may fall: before each character.
    std::vector<std::size_t> cuts;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) cuts.push_back(at);
    }
    // The longest beginning that fits with the mark, found by halving: each
    // trial is one layout of a short text.
    constexpr const char* kCutMark = "...";
    const auto fitsWith = [&](std::size_t bytes) {
        label->setString(text.substr(0, bytes) + kCutMark);
        return label->getContentSize().height <= height;
    };
    std::size_t low = 0;  // cuts[low] fits, or nothing does
    std::size_t high = cuts.size();
    while (high - low > 1) {
        const std::size_t middle = low + (high - low) / 2;
        if (fitsWith(cuts[middle])) {
            low = middle;
        } else {
            high = middle;
        }
    }
    fitsWith(cuts[low]);
}

void fitEditText(stage::EditBox* box, const std::string& text, const std::string& font,
                 float fontSize) {
    const float room = box->getContentSize().width - 2 * kEditMargin;
    const float width = stage::Label::createWithTTF(text, font, fontSize)->getContentSize().width;
    box->setFont(font, room > 0 && width > room ? fontSize * room / width : fontSize);
}

}  // namespace textfit
