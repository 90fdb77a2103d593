// What the player is told when a finished game is saved, read off the screen,
// and the short game that the saving tests and probes play to get there.
#pragma once

#include <string>

namespace save_note {

// The shortest game to a finish: mate on the fourth move.
inline constexpr const char* kFoolsMate[] = {"f2f3", "e7e5", "g2g4", "d8h4"};
// The result panel stays this long before the game is saved.
inline constexpr float kUntilSaved = 6.5f;
// A probe's exit status where it cannot run here, which the tests take as a skip.
inline constexpr int kSkipped = 77;

// The text key of the note on the screen now, or the text it shows when it is
// none of the saving notes; "no note" when there is none.
std::string shown();

}  // namespace save_note
