// The board's calls up the layers, silenced: the fuzz targets read positions and moves, and
// nothing is played or sent.

#include "board/BoardOutbound.h"

void BoardOutbound::playSound(const char*) {}

void BoardOutbound::sendMove(const std::string&, const TeamCode&) {}
