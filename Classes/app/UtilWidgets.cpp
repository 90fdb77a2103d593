/*
 * Builds small visual extras on top of the scene classes: a caption on a button, a stream of
 * flying chips and the measuring of an image. Captions and chips are handed to their parent node,
 * and a chip removes itself when its flight ends, so callers have nothing to clean up.
 */
#include <algorithm>

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/ResourcePaths.h"
#include "app/Util.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "widgets/Button.h"

namespace {

constexpr int kMostChips = 10;
constexpr float kChipStagger = 0.03f;
constexpr float kChipFlight = 0.8f;

}  // namespace

stage::Label* Util::addButtonName(stage::Button* button, const std::string& text, int fontSize,
                                  const stage::Color3B& color, const stage::Vec2& position) {
    auto* label = stage::Label::createWithTTF(text, res::kFontBold, static_cast<float>(fontSize),
                                              stage::Size(), stage::TextHAlignment::LEFT,
                                              stage::TextVAlignment::TOP);
    label->setColor(color);
    label->setHorizontalAlignment(stage::TextHAlignment::CENTER);
    // A zero position stands for "centre it", so the exact origin cannot be asked for. The centre
    // comes from the button's size at this moment; resize the button before the call.
    if (position == stage::Vec2()) {
        const stage::Size size = button->getContentSize();
        label->setPosition(size.width / 2, size.height / 2);
    } else {
        label->setPosition(position);
    }
    button->addChild(label);
    return label;
}

void Util::effectChipsMove(stage::Node* parent, const stage::Vec2& from, const stage::Vec2& to,
                           const std::string& image, int count) {
    // A count of 0 or less still flies one chip, and 50 flies ten.
    const int chips = std::clamp(count, 1, kMostChips);
    for (int i = 0; i < chips; ++i) {
        stage::Sprite* chip = stage::Sprite::create(image);
        if (!chip) return;
        chip->setPosition(from);
        parent->addChild(chip);
        // Every chip is placed at once and waits at the start for its turn: the tenth leaves after
        // 0.27 s and lands at 1.07 s. RemoveSelf has to come last, or the chip would vanish before
        // arriving.
        chip->runAction(stage::Sequence::create(
            stage::DelayTime::create(static_cast<float>(i) * kChipStagger),
            stage::MoveTo::create(kChipFlight, to), stage::RemoveSelf::create()));
    }
}

stage::Size Util::getSizeRes(std::string path) {
    stage::Sprite* sprite = stage::Sprite::create(path);
    if (!sprite) return {};
    // Kept on purpose: the measured picture stays loaded for its later use.
    sprite->retain();
    return sprite->getContentSize();
}
