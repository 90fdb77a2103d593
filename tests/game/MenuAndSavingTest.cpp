// The in-game menu and its four entries, saving a finished game, and the
// viewer that steps through a saved game.
#include <algorithm>
#include <climits>
#include <vector>

#include "GameFixture.h"
#include "app/ConfigLoader.h"
#include "app/GamePlayManager.h"
#include "app/GameUIManager.h"
#include "app/StoreKeys.h"
#include "board/ChessBoard.h"
#include "game/ChessView.h"
#include "game/Player.h"
#include "game/PlayerView.h"
#include "game/SavedGameRecord.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "screens/PopupFinish.h"
#include "screens/SavedView.h"
#include "services/Log.h"
#include "services/UserDefault.h"
#include "widgets/Button.h"
#include "widgets/ListView.h"

namespace {

// The shortest mate: White opens the king's diagonal and Black's queen mates on h4 with the fourth
// move.
constexpr const char* kFoolsMate[] = {"f2f3", "e7e5", "g2g4", "d8h4"};
// Long enough after the end for the end-of-game choice to appear and for a game marked for saving
// to be stored.
constexpr float kResultSeconds = 6.5f;

}  // namespace

class MenuTest : public GameTest {
  protected:
    void openMenu() {
        game->tap(view().btnMenu);
        game->advance(0.5f);
    }
    // The menu entry titled by the text of `key`, or null.
    stage::Button* entry(const char* key) { return game->buttonShowing(ConfigLoader::CFS(key)); }
    // Returns false without a tap when the entry is missing as well as when it is grey. A test
    // that expects grey has to check first that the entry exists.
    bool tapEntry(const char* key) {
        stage::Button* button = entry(key);
        if (!button || !button->isTouchEnabled()) return false;
        game->tap(button);
        game->advance(0.5f);
        return true;
    }
    // After the result, the end-of-game choice shows the finished game.
    void viewFinishedGame() {
        game->advance(kResultSeconds);
        stage::Button* viewGame = game->buttonShowing(ConfigLoader::CFS("txt_viewgame"));
        ASSERT_NE(viewGame, nullptr);
        game->tap(viewGame);
        game->advance(1.0f);
    }
    // A refused move ends this helper but not the test that called it.
    void mate() {
        for (const char* move : kFoolsMate) ASSERT_TRUE(game->play(move)) << move;
    }
};

TEST_F(MenuTest, TheMenuOffersItsFourEntriesAndATapBesideItClosesIt) {
    ASSERT_TRUE(game->startComputerGame("W"));
    openMenu();
    for (const char* key : {"txt_out_game", "txt_offer_draw", "txt_resign", "txt_save_game"}) {
        ASSERT_NE(entry(key), nullptr) << key;
        EXPECT_TRUE(entry(key)->isTouchEnabled()) << key;
    }
    shot("menu");
    game->screen().tap(stage::Vec2(600, 300));
    game->advance(0.5f);
    EXPECT_EQ(entry("txt_resign"), nullptr);
    EXPECT_FALSE(game->isOver());
}

TEST_F(MenuTest, SaveTurnsSavingOnAndOffWithItsToasts) {
    ASSERT_TRUE(game->startComputerGame("W"));
    openMenu();
    ASSERT_TRUE(tapEntry("txt_save_game"));
    // While the game runs, the entry only flips this flag; the record itself is written after the
    // end.
    EXPECT_TRUE(view().saveAtFinish);
    EXPECT_TRUE(toastShown("txt_enable_save"));
    openMenu();
    ASSERT_TRUE(tapEntry("txt_save_game"));
    EXPECT_FALSE(view().saveAtFinish);
    EXPECT_TRUE(toastShown("txt_disable_save"));
}

TEST_F(MenuTest, ResigningAsksFirstAndThenLosesTheGame) {
    ASSERT_TRUE(game->startComputerGame("W"));
    openMenu();
    ASSERT_TRUE(tapEntry("txt_resign"));
    EXPECT_FALSE(game->isOver()) << "nothing is sent before the answer";
    ASSERT_TRUE(game->answerDialogYes());
    EXPECT_TRUE(game->isOver());
    EXPECT_EQ(view().finishType, 2);
    EXPECT_EQ(view().resultKey(2, "Computer 1"), "txt_lose_resign");
    EXPECT_TRUE(toastShown("txt_lose_resign"));
    EXPECT_EQ(view().myPlayer->lose, 1);
    // Sounds from before this point are dropped, so the losing sound has to come from the two
    // seconds that follow the result.
    game->screen().clearSounds();
    game->advance(2.0f);
    const auto played = game->screen().effectsPlayed();
    EXPECT_NE(std::find(played.begin(), played.end(), "sounds/lose.mp3"), played.end());
    shot("computer-resigned");
}

TEST_F(MenuTest, AfterTheEndDrawAndResignAreGreyAndSaveWritesOneRecord) {
    ASSERT_TRUE(game->startTwoPlayerGame("Ann", "Bob"));
    mate();
    viewFinishedGame();
    openMenu();
    ASSERT_NE(entry("txt_offer_draw"), nullptr);
    EXPECT_FALSE(entry("txt_offer_draw")->isTouchEnabled());
    EXPECT_FALSE(entry("txt_resign")->isTouchEnabled());
    // With the game already over, the same entry stores the record at once instead of flipping
    // saveAtFinish.
    ASSERT_TRUE(tapEntry("txt_save_game"));
    EXPECT_EQ(SavedGameRecord::count(), 1);
    // This test's store lives in memory, so the game is kept for this run.
    EXPECT_TRUE(toastShown("txt_game_save_run"));
    openMenu();
    EXPECT_FALSE(entry("txt_save_game")->isTouchEnabled());
    EXPECT_FALSE(tapEntry("txt_save_game"));
    EXPECT_EQ(SavedGameRecord::count(), 1);
}

// The numbers of saved games end at a limit. A save that finds no free number
// up to it is refused, says nothing of a save and overwrites no earlier game.
TEST_F(MenuTest, ASaveAtTheLimitOfNumbersOverwritesNoEarlierGame) {
    constexpr int kLast = SavedGameRecord::kMaxSaved;
    struct Case {
        int count;
        std::vector<int> taken;  // numbers that hold an earlier game
        int savedAs;             // 0: refused
    };
    // A save takes the first free number after the count, up to kLast. With count kLast - 2 and
    // the last two numbers taken, it passes both and is refused. A count of INT_MAX, which cannot
    // be raised by one, still yields kLast if that number is free.
    for (const Case& c : {Case{kLast - 1, {}, kLast}, Case{kLast - 1, {kLast}, 0},
                          Case{kLast, {kLast}, 0}, Case{INT_MAX, {}, kLast},
                          Case{INT_MAX, {kLast}, 0}, Case{kLast - 2, {kLast - 1, kLast}, 0}}) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << ", " << c.taken.size()
                                        << " taken, saved as " << c.savedAs);
        auto& store = stage::UserDefault::getInstance();
        // The store is shared by all cases, so records left by the previous one are cleared from
        // the three numbers the cases use.
        for (int n = kLast - 2; n <= kLast; ++n)
            store.deleteValueForKey(SavedGameRecord::recordKey(n));
        for (int n : c.taken) store.setStringForKey(SavedGameRecord::recordKey(n), "earlier");
        store.setIntegerForKey(store_keys::kSavedGameCount, c.count);
        // Cleared so that the refusal looked for at the end of the loop body belongs to this case.
        game->log().clear();

        ASSERT_TRUE(game->startTwoPlayerGame("Ann", "Bob"));
        mate();
        viewFinishedGame();
        openMenu();
        ASSERT_TRUE(tapEntry("txt_save_game"));
        EXPECT_TRUE(toastShown(c.savedAs != 0 ? "txt_game_save_run" : "txt_game_not_saved"));
        // The text for a lasting save must not appear in either outcome, as this store lives in
        // memory.
        EXPECT_FALSE(toastShown("txt_game_save"));
        for (int n : c.taken) EXPECT_EQ(SavedGameRecord::load(n), "earlier") << n;
        if (c.savedAs != 0) {
            // The count is set to the number used, so a stored INT_MAX comes back down to kLast.
            EXPECT_EQ(SavedGameRecord::count(), c.savedAs);
            EXPECT_NE(SavedGameRecord::load(c.savedAs).find("\"history\""), std::string::npos);
            // The next save finds every number taken.
            EXPECT_EQ(SavedGameRecord::store("one more").number, 0);
            EXPECT_NE(SavedGameRecord::load(c.savedAs), "one more");
        }
        // Holds for every case: where the game itself was saved, the refused "one more" writes
        // this line.
        EXPECT_TRUE(game->log().containsPart("The game is not saved"));
    }
}

TEST_F(MenuTest, AnEarlyDrawOfferIsDeclinedAndCostsAnOffer) {
    ASSERT_TRUE(game->startComputerGame("W"));
    openMenu();
    ASSERT_TRUE(tapEntry("txt_offer_draw"));
    ASSERT_TRUE(game->answerDialogYes());
    EXPECT_FALSE(game->isOver());
    EXPECT_TRUE(toastShown("txt_refuse_offer"));
    // The declined offer is used up all the same, which leaves two.
    EXPECT_EQ(view().myPlayer->drawLeft, 2);
    shot("draw-declined");
}

TEST_F(MenuTest, AnOfferDrawEntryIsGreyWithNoOffersLeft) {
    ASSERT_TRUE(game->startComputerGame("W"));
    // Set before the menu opens. The draw entry is then grey while resign, which does not depend
    // on the offers, stays enabled.
    view().myPlayer->drawLeft = 0;
    openMenu();
    EXPECT_FALSE(entry("txt_offer_draw")->isTouchEnabled());
    EXPECT_TRUE(entry("txt_resign")->isTouchEnabled());
}

TEST_F(MenuTest, AGameSavedAtItsEndIsNotSavedAgainFromTheViewer) {
    ASSERT_TRUE(game->startTwoPlayerGame("Ann", "Bob"));
    openMenu();
    ASSERT_TRUE(tapEntry("txt_save_game"));
    mate();
    viewFinishedGame();
    EXPECT_EQ(SavedGameRecord::count(), 1);
    openMenu();
    ASSERT_NE(entry("txt_save_game"), nullptr);
    // The entry was found just above, so false here means that it is grey. The game was stored at
    // its end, and the viewer must not store it a second time.
    EXPECT_FALSE(tapEntry("txt_save_game"));
    EXPECT_EQ(SavedGameRecord::count(), 1);
}

TEST_F(MenuTest, AMenuOpenedBeforeTheEndDoesNotSaveASavedGameAgain) {
    ASSERT_TRUE(game->startTwoPlayerGame("Ann", "Bob", 3));
    openMenu();
    ASSERT_TRUE(tapEntry("txt_save_game"));
    openMenu();
    // The pointer is kept to show later that the viewer still has this very button, made before
    // the game was saved, and not a new one.
    stage::Button* save = entry("txt_save_game");
    ASSERT_NE(save, nullptr);
    // No move is played: the game has to end by itself, with the menu still open.
    ASSERT_TRUE(game->waitFor([this] { return game->isOver(); }, 6));
    viewFinishedGame();
    ASSERT_EQ(SavedGameRecord::count(), 1) << "stored once at the end";
    ASSERT_EQ(entry("txt_save_game"), save) << "the menu opened during the game is still there";
    // Tapped directly, because tapEntry would skip a grey button and leave the tap on an old menu
    // untested.
    game->tap(save);
    game->advance(0.5f);
    EXPECT_EQ(SavedGameRecord::count(), 1);
}

TEST_F(MenuTest, ASavedGameIsStoredAtTheEndAndReplayedPictureByPicture) {
    ASSERT_TRUE(game->startTwoPlayerGame("Ann", "Bob"));
    openMenu();
    ASSERT_TRUE(tapEntry("txt_save_game"));
    mate();
    // The mate alone writes nothing; the record appears during the seconds that follow.
    EXPECT_EQ(SavedGameRecord::count(), 0);
    game->advance(kResultSeconds);
    ASSERT_EQ(SavedGameRecord::count(), 1);
    shot("saved-choice");
    const std::string record = SavedGameRecord::load(1);
    const auto pictures = SavedGameRecord::pictures(record);
    ASSERT_TRUE(pictures.has_value());
    EXPECT_EQ(pictures->size(), 5u) << "the start and one picture per move";
    json::Document document;
    ASSERT_TRUE(json::parse(record, document));
    const std::string date = json::getString(document, "dateTime");
    // The form of C's asctime: 24 characters of date and time, then a newline.
    EXPECT_EQ(date.size(), 25u);
    EXPECT_EQ(date.back(), '\n');
    // The date contains spaces, so a compact record has its first space after this key. A layout
    // with spaces between its parts would have one earlier.
    EXPECT_LT(record.find("dateTime"), record.find(' ')) << "written compactly";

    stage::Button* viewGame = game->buttonShowing(ConfigLoader::CFS("txt_viewgame"));
    ASSERT_NE(viewGame, nullptr);
    game->tap(viewGame);
    game->advance(1.0f);
    EXPECT_EQ(view().viewMode, VIEW_FINISHED);
    // The players outlive their seats on screen: each view still exists but has no parent in the
    // scene.
    for (const auto& player : view().players)
        EXPECT_EQ(player->view->getParent(), nullptr) << "the seats have slid away and gone";
    EXPECT_EQ(game->placement(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR");
    shot("replay-start");
    stage::Button* next = nullptr;
    stage::Button* previous = nullptr;
    for (stage::Node* child : view().getChildren()) {
        auto* button = dynamic_cast<stage::Button*>(child);
        if (!button) continue;
        // The two arrows are told apart by their anchors: next hangs by the middle of its right
        // edge, previous by the middle of its left edge.
        if (button->getAnchorPoint().x == 1 && button->getAnchorPoint().y == 0.5f) next = button;
        if (button->getAnchorPoint().x == 0 && button->getAnchorPoint().y == 0.5f)
            previous = button;
    }
    ASSERT_NE(next, nullptr);
    ASSERT_NE(previous, nullptr);
    // The boards after each of the four moves. The start position is already on screen, so the
    // first tap on next must show f2f3 and the fourth the mate.
    const char* expected[] = {
        "rnbqkbnr/pppppppp/8/8/8/5P2/PPPPP1PP/RNBQKBNR",
        "rnbqkbnr/pppp1ppp/8/4p3/8/5P2/PPPPP1PP/RNBQKBNR",
        "rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR",
        "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR",
    };
    for (const char* placement : expected) {
        game->tap(next);
        game->advance(0.3f);
        EXPECT_EQ(game->placement(), placement);
    }
    shot("replay-end");
    // A fifth tap has no picture to go to: the board stays on the mate.
    game->tap(next);
    game->advance(0.3f);
    EXPECT_FALSE(next->isVisible()) << "the last picture hides next";
    EXPECT_EQ(game->placement(), expected[3]);
    // One step back from the mate is the board after g2g4, and next has somewhere to go again.
    game->tap(previous);
    game->advance(0.3f);
    EXPECT_TRUE(next->isVisible());
    EXPECT_EQ(game->placement(), expected[2]);
}

TEST_F(MenuTest, ADamagedRecordShowsAnEmptyViewerThatCanBeLeft) {
    ASSERT_TRUE(game->startTwoPlayerGame("Ann", "Bob"));
    // The text breaks off inside the first picture of the history, so it is not valid JSON. It is
    // stored as it stands and takes a number like any other game.
    SavedGameRecord::store(R"({"history":["{\"map\")");
    openMenu();
    ASSERT_TRUE(tapEntry("txt_out_game"));
    ASSERT_TRUE(game->answerDialogYes());
    game->advance(0.5f);
    ASSERT_EQ(GameUIManager::getInstance()->runningScene, SCENE_LOBBY);
    shot("left-to-lobby");

    GameUIManager::getInstance()->showPopup(POPUP_SAVED);
    game->advance(1.0f);
    const auto* saved = dynamic_cast<const SavedView*>(
        stage::Director::getInstance()->getRunningScene()->getChildByTag(TAG_POPUP));
    ASSERT_NE(saved, nullptr);
    const auto* list = dynamic_cast<const stage::ListView*>(stage::Headless::find(
        [](const stage::Node* node) { return dynamic_cast<const stage::ListView*>(node); },
        saved->contentLayout));
    ASSERT_NE(list, nullptr);
    // The damaged record still gets its row, so the player can reach it.
    ASSERT_EQ(list->getItems().size(), 1u);
    game->tap(list->getItems().front());
    game->advance(1.5f);
    ASSERT_NE(game->game(), nullptr);
    EXPECT_EQ(view().viewMode, VIEW_FINISHED);
    // Eight ranks of eight empty squares: with no picture to read, the viewer shows a bare board.
    EXPECT_EQ(game->placement(), "8/8/8/8/8/8/8/8");
    shot("damaged-record");
    // Leaving must work from the empty viewer too, by the same menu entry and question as in a
    // running game.
    openMenu();
    ASSERT_TRUE(tapEntry("txt_out_game"));
    ASSERT_TRUE(game->answerDialogYes());
    game->advance(0.5f);
    EXPECT_EQ(GameUIManager::getInstance()->runningScene, SCENE_LOBBY);
}

TEST_F(MenuTest, TwoStoredGamesSitUnderTheirOwnNumbers) {
    ASSERT_TRUE(game->startTwoPlayerGame("Ann", "Bob"));
    EXPECT_EQ(SavedGameRecord::store("first").number, 1);
    EXPECT_EQ(SavedGameRecord::store("second").number, 2);
    EXPECT_EQ(SavedGameRecord::count(), 2);
    // The keys are written out here, so a change to their form is noticed even if storing and
    // loading change together and still agree.
    EXPECT_EQ(stage::UserDefault::getInstance().getStringForKey("SAVE_1"), "first");
    EXPECT_EQ(stage::UserDefault::getInstance().getStringForKey("SAVE_2"), "second");
}
