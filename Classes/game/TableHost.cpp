#include "game/TableHost.h"

#include "host/Local.h"

void TableHost::rebuildPosition() {
    Local::getInstance()->updateFEN();
}

void TableHost::restartFromPosition(int quietMoves) {
    Local* host = Local::getInstance();
    for (int seat = 0; seat < static_cast<int>(host->seats().size()); ++seat) {
        host->setQuietMoves(seat, quietMoves);
    }
}
