// A composed position from the board set-up tool made the start of play.

#include "host/Local.h"

void Local::restartFromSetup(int quietMoves) {
    endGameEpoch();
    moveHistory_.clear();
    for (PLAYER_INFO& seat : seats_) seat.quietMoves = quietMoves;
}
