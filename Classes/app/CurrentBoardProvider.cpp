/*
 * Keeps a plain pointer to the installed provider and lets free functions query it, so callers
 * need not know the screen router.
 */
#include "app/CurrentBoardProvider.h"

namespace {
// Not owned; while null, the shorthands answer null, an empty team or None.
CurrentBoardProvider* gProvider = nullptr;
}

void CurrentBoardProvider::install(CurrentBoardProvider* provider) {
    gProvider = provider;
}

CurrentBoardProvider* CurrentBoardProvider::installed() {
    return gProvider;
}

ChessBoard* currentBoard() {
    return gProvider ? gProvider->currentBoard() : nullptr;
}

std::string currentTeam() {
    return gProvider ? gProvider->currentTeam() : std::string();
}

CurrentBoardProvider::SceneKind currentBoardSceneKind() {
    return gProvider ? gProvider->boardSceneKind() : CurrentBoardProvider::SceneKind::None;
}
