// The waiting overlay: a darkened screen with a spinning loading icon that
// takes every tap while a request is under way. It closes when told to, or by
// itself after its timeout, and then shows its text as a toast. Main thread
// only.
#pragma once

#include <string>

#include "scene/Layer.h"

namespace stage {
class Button;
class Sprite;
}  // namespace stage

class ProgressLayer : public stage::Layer {
  public:
    // A timeout of 0 never closes by itself.
    static ProgressLayer* create(float timeout, const std::string& text);
    bool init() override;
    // Fades the overlay and removes it 0.3 s later.
    void close();
    void autoHide(float timeout, const std::string& text);

  private:
    void onProgressTimeout(const std::string& text);

    stage::Button* dimButton = nullptr;
    stage::Sprite* spinner = nullptr;
};
