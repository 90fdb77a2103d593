/*
 * Builds a list view with a middle anchor placed at half its own size, so a 400 by 300 list stands
 * at 200, 150.
 */
#include "screens/FixedList.h"

#include "widgets/ListView.h"

namespace screens {

stage::ListView* createFixedList(const stage::Size& size) {
    auto* list = stage::ListView::create();
    list->setDirection(stage::ScrollDirection::VERTICAL);
    list->setContentSize(size);
    list->setAnchorPoint({0.5f, 0.5f});
    list->setPosition(size.width / 2, size.height / 2);
    list->setScrollBarEnabled(false);
    list->setTouchEnabled(false);
    return list;
}

}  // namespace screens
