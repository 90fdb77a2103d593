/*
 * Forwards each call to the Local singleton and holds no state itself.
 */
#include "game/TableHost.h"

#include "host/Local.h"

void TableHost::rebuildPosition() {
    Local::getInstance()->updateFEN();
}

void TableHost::restartFromPosition(int quietMoves) {
    Local::getInstance()->restartFromSetup(quietMoves);
}
