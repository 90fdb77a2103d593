// The black full-screen button that darkens what lies below a popup, an
// overlay or a menu and takes every tap that lands on it. Main thread only.
#pragma once

#include <cstdint>

namespace stage {
class Button;
}

namespace screens {

// A dimming button over the whole visible area at the given opacity, centred
// on it; nothing happens on a tap until the caller adds a handler.
stage::Button* createDimLayer(std::uint8_t opacity);

}  // namespace screens
