#include "game/TableHost.h"

#include "app/GameUIManager.h"
#include "game/ChessView.h"
#include "host/Local.h"

void TableHost::rebuildPosition() {
    Local::getInstance()->updateFEN();
}

void TableHost::restartFromPosition(int quietMoves) {
    Local* host = Local::getInstance();
    for (auto& seat : host->seats) {
        seat.quietMoves = quietMoves;
        seat.depositMove.clear();
    }
    host->moveHistory.clear();
    // A computer move or promotion that waits on its timer belongs to the
    // position that is being replaced.
    if (ChessView* game = GameUIManager::getInstance()->getGameScene()) {
        game->unschedule("MOVE_CHESS");
        game->unschedule("PROMOTE_CHESS");
    }
}
