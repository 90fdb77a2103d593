// The guided lesson: the pieces cannot be touched and the user steps through
// the pages with the next and previous buttons. Main thread only.
#pragma once

#include <string>

#include "screens/LessonBase.h"

class GuideView : public LessonBase {
  public:
    static GuideView* createScene();
    void initView() {}
    void parsePGN(const std::string& text) override;
    // Stepping back redraws the board; its new pieces stay untouchable too.
    void preFunc() override;
};
