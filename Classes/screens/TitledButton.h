// The screens' captioned buttons: a picture with a title label that sits a
// little above the middle, as the button pictures' raised faces want. Main
// thread only.
#pragma once

#include <string>

#include "scene/Types.h"

namespace stage {
class Button;
}

namespace screens {

// A button at its picture's own size with a title of `fontSize`, the title's
// centre at `titleHeight` (a share of the button's height).
stage::Button* createTitledButton(const std::string& image, const std::string& title,
                                  const std::string& font, float fontSize, float titleHeight);

// Turns a captioned button on or off. Off, it takes no tap and its caption is
// greyed along with its picture, so an inert control reads as one.
void setCaptionedEnabled(stage::Button* button, bool enabled);

// A nine-slice button stretched to `size`, its title half the button's height
// tall and centred at 0.55 of it.
stage::Button* createSizedButton(const std::string& image, const stage::Size& size,
                                 const std::string& title, const std::string& font);

}  // namespace screens
