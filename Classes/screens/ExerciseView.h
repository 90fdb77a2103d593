// The exercise: the user plays the lesson's moves on the board. A right move
// is played with its comment and the lesson's reply follows 0.2 s later; a
// wrong one shows the wrong-move comment; the end shows "Complete" and locks
// the pieces. Main thread only.
#pragma once

#include <string>

#include "board/BoardTypes.h"
#include "screens/LessonBase.h"

class ExerciseView : public LessonBase {
  public:
    static ExerciseView* createScene();
    void initView();
    void parsePGN(const std::string& text) override;

  private:
    void checkMove(const SquarePos& from, const SquarePos& to);
    void playReply();
    void complete(const std::string& lead = "");
};
