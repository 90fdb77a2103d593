/*
 * Stretches a blank image into a black button as large as the visible area.
 */
#include "screens/DimLayer.h"

#include "app/ResourcePaths.h"
#include "scene/Director.h"
#include "widgets/Button.h"

namespace screens {

stage::Button* createDimLayer(std::uint8_t opacity) {
    const stage::Size visible = stage::Director::getInstance()->getVisibleSize();
    auto* dim = stage::Button::create(res::kBlankSquare, res::kBlankSquare);
    // Scale-nine mode lets the content size set below, not the image's own size, decide the area
    // covered.
    dim->setScale9Enabled(true);
    dim->setColor(stage::Color3B::BLACK);
    dim->setOpacity(opacity);
    dim->setContentSize(visible);
    dim->setPosition(visible.width / 2, visible.height / 2);
    return dim;
}

}  // namespace screens
