// The first start of the game: launched into an empty data folder, timed from
// the launch call to the end of the first frame that shows the lobby.
#pragma once

#include <string>

namespace bench {

// One first start in this process, which must not have started the game
// before; milliseconds, or a negative number when the lobby never showed.
double timeFirstStart(const std::string& dataFolder);

}  // namespace bench
