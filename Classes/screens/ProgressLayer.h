// STAND-IN until the waiting overlay is written: a waiting overlay that closes itself after its
// timeout, then toasts its text. Main thread only.
#pragma once

#include <string>

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "scene/Layer.h"
#include "scene/Ref.h"

class ProgressLayer : public stage::Layer {
  public:
    static ProgressLayer* create(float timeout, const std::string& text) {
        auto* overlay = stage::make<ProgressLayer>();
        overlay->text_ = text;
        overlay->scheduleOnce([overlay](float) { overlay->timedOut(); }, timeout,
                              "PROGRESS_TIMEOUT");
        return overlay;
    }

    // Fades out and removes itself 0.3 s later.
    void close() {
        if (closing_) return;
        closing_ = true;
        unschedule("PROGRESS_TIMEOUT");
        runAction(
            stage::Sequence::create(stage::DelayTime::create(0.3f), stage::RemoveSelf::create()));
    }

    bool isClosing() const { return closing_; }

  private:
    void timedOut();

    std::string text_;
    bool closing_ = false;
};
