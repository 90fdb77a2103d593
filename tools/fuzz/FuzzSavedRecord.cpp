// Any bytes as the one saved game on the device, opened as a player opens it: from the lobby's
// list of saved games, by a tap on its row. The viewer opens on the record's first picture, or as
// an empty board when the record is damaged; its next and previous buttons step through the
// pictures without leaving them, no piece takes a tap, the board's pieces stand where its map has
// them, and the in-game menu leads back to the lobby.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "FuzzGame.h"
#include "app/ConfigLoader.h"
#include "app/GameUIManager.h"
#include "app/StoreKeys.h"
#include "board/ChessBoard.h"
#include "game/ChessView.h"
#include "game/SavedGameRecord.h"
#include "scene/Director.h"
#include "scene/Headless.h"
#include "screens/SavedView.h"
#include "services/UserDefault.h"
#include "support/GameDriver.h"
#include "widgets/Button.h"
#include "widgets/ListView.h"

namespace {

constexpr float kSettled = 1.5f;
constexpr int kMostSteps = 6;

stage::Button* replayButton(ChessView& view, float anchorX) {
    for (stage::Node* child : view.getChildren()) {
        auto* button = dynamic_cast<stage::Button*>(child);
        if (button && button->getAnchorPoint().x == anchorX && button->getAnchorPoint().y == 0.5f)
            return button;
    }
    return nullptr;
}

void expectShows(ChessView& view, const std::string& expected, const std::string& context) {
    const ChessBoard& board = *view.getBoard();
    fuzz::expectBoardAgrees(board, context);
    FUZZ_EXPECT(ChessBoard::writeMap(board.boardMap) == expected, context);
    FUZZ_EXPECT(fuzz::game().tapTargets().empty(), context);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GameDriver& game = fuzz::game();
    const std::string record(reinterpret_cast<const char*>(data), size);
    auto* router = GameUIManager::getInstance();
    if (router->runningScene != SCENE_LOBBY) {
        router->showLobby();
        game.advance(kSettled);
    }
    FUZZ_EXPECT(router->runningScene == SCENE_LOBBY, record);
    auto& store = stage::UserDefault::getInstance();
    store.setIntegerForKey(store_keys::kSavedGameCount, 1);
    store.setStringForKey(SavedGameRecord::recordKey(1), record);

    router->showPopup(POPUP_SAVED);
    game.advance(kSettled);
    auto* popup = dynamic_cast<SavedView*>(
        stage::Director::getInstance()->getRunningScene()->getChildByTag(TAG_POPUP));
    FUZZ_EXPECT(popup != nullptr, record);
    auto* list = dynamic_cast<stage::ListView*>(stage::Headless::find(
        [](const stage::Node* node) {
            return dynamic_cast<const stage::ListView*>(node) != nullptr;
        },
        popup->contentLayout));
    FUZZ_EXPECT(list != nullptr, record);
    // A record the store keeps as empty is no record, and the list leaves it out.
    const std::string stored = SavedGameRecord::load(1);
    FUZZ_EXPECT(list->getItems().size() == (stored.empty() ? 0u : 1u), record);
    if (stored.empty()) {
        router->showLobby();
        game.advance(kSettled);
        return 0;
    }
    game.tap(list->getItems().front());
    game.advance(kSettled);

    ChessView* view = fuzz::gameOnScreen();
    FUZZ_EXPECT(view != nullptr, record);
    FUZZ_EXPECT(view->viewMode == VIEW_FINISHED, record);
    const std::vector<std::string> pictures =
        SavedGameRecord::pictures(stored).value_or(std::vector<std::string>{});
    const auto shown = [&](int index) {
        return pictures.empty() ? ChessBoard::writeMap(BoardMap{})
                                : ChessBoard::writeMap(ChessBoard::parseMap(pictures[index]));
    };
    expectShows(*view, shown(0), record);

    stage::Button* next = replayButton(*view, 1);
    stage::Button* previous = replayButton(*view, 0);
    FUZZ_EXPECT(next != nullptr && previous != nullptr, record);
    // Forward past the end and back past the start.
    const int count = static_cast<int>(pictures.size());
    const int steps = std::min(count, kMostSteps - 1) + 1;
    int index = 0;
    for (int i = 0; i < steps; ++i) {
        game.tap(next);
        game.advance(0.2f);
        index = std::min(index + 1, std::max(count - 1, 0));
        FUZZ_EXPECT(view->replayIndex == index, record);
        expectShows(*view, shown(index), record);
    }
    for (int i = 0; i < steps; ++i) {
        game.tap(previous);
        game.advance(0.2f);
        index = std::max(index - 1, 0);
        FUZZ_EXPECT(view->replayIndex == index, record);
        expectShows(*view, shown(index), record);
    }

    game.tap(view->btnMenu);
    game.advance(0.5f);
    stage::Button* out = game.buttonShowing(ConfigLoader::CFS("txt_out_game"));
    FUZZ_EXPECT(out != nullptr, record);
    game.tap(out);
    game.advance(0.5f);
    FUZZ_EXPECT(game.answerDialogYes(), record);
    game.advance(kSettled);
    FUZZ_EXPECT(router->runningScene == SCENE_LOBBY, record);
    return 0;
}
