// Keeps a label inside the box it stands on: a long name or a large sum is
// shown whole, in smaller letters. Main thread only.
#pragma once

#include <string>

namespace stage {
class Label;
}

namespace screens {

// Shrinks `label` where needed so that it is at most `width` wide.
void shrinkToWidth(stage::Label* label, float width);

// Shows `text` on `label`, shrunk where needed so that it leaves `margin`
// free at both ends of its parent's width.
void setTextWithin(stage::Label* label, const std::string& text, float margin);

}  // namespace screens
