// Keeps a label inside the box it stands on: a long name or a large sum is
// shown whole, in smaller letters. Main thread only.
#pragma once

#include <string>

namespace stage {
class Label;
}

namespace screens {

// Shows `text` on `label`, shrunk where needed so that it leaves `margin`
// free at both ends of its parent's width.
void setTextWithin(stage::Label* label, const std::string& text, float margin);

}  // namespace screens
