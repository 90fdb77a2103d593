// The list that stacks a popup's rows from the top and never scrolls: a
// vertical list view without scroll bar and with touch off, anchored at its
// middle. Main thread only.
#pragma once

#include "scene/Types.h"

namespace stage {
class ListView;
}

namespace screens {

// A still list of `size`, centred in a parent of the same size.
stage::ListView* createFixedList(const stage::Size& size);

}  // namespace screens
