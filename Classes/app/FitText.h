// Keeps a label inside the box it stands on: a long name or a large sum is
// shown whole, in smaller letters. Main thread only.
#pragma once

#include <string>

namespace stage {
class EditBox;
class Label;
}  // namespace stage

namespace textfit {

// Shrinks `label` where needed so that it is at most `width` wide.
void shrinkToWidth(stage::Label* label, float width);

// Shows `text` on `label`, shrunk where needed so that it leaves `margin`
// free at both ends of its parent's width.
void setTextWithin(stage::Label* label, const std::string& text, float margin);

// Shows as much of `text` on `label` as its lines fit in `height`, cut at a
// character and ended with "..." where it does not all fit.
void cutToHeight(stage::Label* label, const std::string& text, float height);

// Writes the box's text in `font` at `fontSize`, or smaller where the text
// would run past the box's ends. For the box's delegate, as the text changes.
void fitEditText(stage::EditBox* box, const std::string& text, const std::string& font,
                 float fontSize);

}  // namespace textfit
