// After a finished game: the end-of-game choices, and the saved games list
// that opens a replay.
#include <climits>
#include <cstdlib>

#include "ScreensFixture.h"
#include "app/GamePlayManager.h"
#include "app/GameUIManager.h"
#include "app/StoreKeys.h"
#include "board/ChessBoard.h"
#include "game/ChessView.h"
#include "game/Player.h"
#include "game/PlayerView.h"
#include "game/SavedGameRecord.h"
#include "platform/services/TempDir.h"
#include "scene/Label.h"
#include "screens/Avatar.h"
#include "screens/GameSetup.h"
#include "screens/LobbyView.h"
#include "screens/PlayerInfo.h"
#include "screens/PopupFinish.h"
#include "screens/PracticeView.h"
#include "screens/SavedView.h"
#include "services/Log.h"
#include "services/UserDefault.h"
#include "widgets/Button.h"
#include "widgets/ListView.h"

namespace {

// The end-of-game popup opens 6.2 s after the result.
constexpr float kChoiceOpens = 6.6f;
constexpr float kSettled = 1.2f;
// Tests that have to see something in the middle of an animation advance by this instead of
// kSettled.
constexpr float kFrame = 1.0f / 60;
// The least room a note leaves at each side of the screen.
constexpr float kNoteMargin = 20;

stage::UserDefault& store() {
    return stage::UserDefault::getInstance();
}

}  // namespace

// Plays a short game to its result and keeps the popup found. A test calls mateBetweenTwoPlayers
// to get a fully opened choice, or playTheShortestMate and then untilTheChoiceAppears to catch it
// on its first frame. expectReplayOfTheMate fits after either one, since both play the same four
// moves.
class Finished : public ScreensTest {
  protected:
    // Two players on one device play the shortest mate; the choice opens.
    void mateBetweenTwoPlayers() {
        playTheShortestMate();
        advance(kChoiceOpens);
        popup = find<PopupFinish>();
        ASSERT_NE(popup, nullptr);
    }
    void playTheShortestMate(bool saving = false) {
        ASSERT_TRUE(game->startTwoPlayerGame("Ann", "Bob"));
        // Set before the moves, because the fourth one ends the game and the flag has to be in
        // place by then.
        game->game()->saveAtFinish = saving;
        for (const char* move : {"f2f3", "e7e5", "g2g4", "d8h4"}) ASSERT_TRUE(game->play(move));
        ASSERT_TRUE(game->isOver());
    }
    // Steps a frame at a time until the choice is on screen, still tiny.
    void untilTheChoiceAppears() {
        // 600 frames are 10 s, well past the 6.2 s opening, which falls near frame 372. The loop
        // ends at once if popup is already set, so a test that plays several games clears it
        // first.
        for (int frame = 0; frame < 600 && !popup; ++frame) {
            advance(kFrame);
            popup = find<PopupFinish>();
        }
        ASSERT_NE(popup, nullptr);
    }
    bool newGameStarted(ChessView* before) {
        // A pointer other than the finished game's view tells a new game from the old one. Play
        // mode and the end of the scene transition are awaited as well, so that the caller finds
        // the new view ready.
        return game->waitFor([&] {
            ChessView* now = game->game();
            return now && now != before && now->viewMode == VIEW_PLAYING &&
                   !stage::Director::getInstance()->isInTransition();
        });
    }

    // Steps the replay forward with its next button; false when it shows none.
    bool replayNext() {
        ChessView* view = game->game();
        stage::Node* next = nullptr;
        for (stage::Node* child : view->getChildren()) {
            auto* button = dynamic_cast<stage::Button*>(child);
            // The button is recognised by its right-middle anchor and by taking taps. If several
            // children match, the last one wins.
            if (button && button->getAnchorPoint() == stage::Vec2(1, 0.5f) && takesTaps(button)) {
                next = button;
            }
        }
        if (!next) return false;
        tap(stage::Headless::centreOf(next) - stage::Vec2(10, 0));
        return true;
    }
    void expectReplayOfTheMate() {
        const std::string start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";
        // Checked before any step, so the replay must have taken the board back from the mate.
        EXPECT_EQ(game->placement(), start);
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(replayNext());
        // Four steps, one per half move. In the result, 6Pq is the fourth rank: six empty files,
        // the white pawn on g4 and the black queen on h4.
        EXPECT_EQ(game->placement(), "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR");
    }

    // Borrowed from the scene: once a choice is closed, tests call find again and don't look
    // through this pointer.
    PopupFinish* popup = nullptr;
};

TEST_F(Finished, ARematchBetweenTwoPlayersKeepsTheNamesAndSwapsTheStoredColour) {
    mateBetweenTwoPlayers();
    shot("finish-choice");
    ChessView* finished = game->game();
    const int searches = sent("searchT");
    stage::Button* rematch = buttonOnScreen(text("txt_newgame"));
    ASSERT_NE(rematch, nullptr);
    tap(rematch);
    tap(rematch);
    EXPECT_EQ(sent("searchT"), searches + 1) << "the first tap locks the choice";
    // Here time follows gameid directly, while a search against the computer has elo between them
    // and team at the end.
    EXPECT_TRUE(game->log().containsPart(R"("evt":"searchT","gameid":10000,"time":3600)"));
    EXPECT_EQ(store().getStringForKey(store_keys::kGameTeam), "B");
    ASSERT_TRUE(newGameStarted(finished));
    EXPECT_NE(game->game()->getPlByName("Ann"), nullptr);
    EXPECT_NE(game->game()->getPlByName("Bob"), nullptr);
}

TEST_F(Finished, ARematchAgainstTheComputerSwapsTheUsersColour) {
    store().setIntegerForKey(store_keys::kGameElo, 300);
    ASSERT_TRUE(game->startComputerGame("W", 60));
    GameUIManager::getInstance()->getGameScene()->addChild(PopupFinish::createPop(), 9);
    advance(kSettled);
    ChessView* before = game->game();
    tapButton(text("txt_newgame"));
    EXPECT_TRUE(game->log().containsPart(
        R"({"evt":"searchT","gameid":10000,"elo":300,"time":60,"team":"B"})"));
    ASSERT_TRUE(newGameStarted(before));
    EXPECT_EQ(game->game()->myPlayer->team, "B");

    // A colour stored by something else than the panel starts the next one as white.
    store().setStringForKey(store_keys::kGameTeam, "");
    // Read again because the first rematch replaced the view, and newGameStarted has to compare
    // with the game that is now left.
    before = game->game();
    before->addChild(PopupFinish::createPop(), 9);
    advance(kSettled);
    tapButton(text("txt_newgame"));
    EXPECT_EQ(store().getStringForKey(store_keys::kGameTeam), "W");
    ASSERT_TRUE(newGameStarted(before));
}

TEST_F(Finished, HomeReturnsToTheLobbyWithItsPracticePanel) {
    mateBetweenTwoPlayers();
    tapButton(text("txt_home"));
    advance(kSettled);
    EXPECT_NE(dynamic_cast<LobbyView*>(running()), nullptr);
    EXPECT_EQ(GameUIManager::getInstance()->getGameScene(), nullptr);
    EXPECT_NE(find<PracticeView>(), nullptr);
}

TEST_F(Finished, ViewingTheGameClosesTheChoiceAndReplaysItFromTheStart) {
    mateBetweenTwoPlayers();
    tapButton(text("txt_viewgame"));
    advance(kSettled);
    EXPECT_EQ(find<PopupFinish>(), nullptr);
    shot("finish-view-game");
    expectReplayOfTheMate();
}

TEST_F(Finished, TheChoiceTakesATapWhileItsPanelIsStillGrowing) {
    playTheShortestMate();
    untilTheChoiceAppears();
    // Six frames are 0.1 s. The scale check after it guards the test itself: on a fully grown
    // panel the tap would prove nothing about an early one.
    advance(6 * kFrame);
    ASSERT_LT(popup->popupPanel->getScale(), 0.9f);
    tapButton(text("txt_viewgame"));
    advance(kSettled);
    EXPECT_EQ(find<PopupFinish>(), nullptr);
    EXPECT_EQ(game->game()->viewMode, VIEW_FINISHED);
}

// Each note of a save (on the disk, for this run only, not saved) fits the
// screen and stays clear of the choices as it rises and fades.
TEST_F(Finished, TheGameSavedNoteNeverCrossesTheChoicesButtons) {
    struct Case {
        const char* note;
        bool onAFile;   // else the store lives in memory: the game is kept for this run
        bool noNumber;  // every number is taken
        const char* picture;
    };
    stage::testing::TempDir dir;
    for (const Case& c : {Case{"txt_game_save", true, false, "finish-choice-saved"},
                          Case{"txt_game_save_run", false, false, "finish-choice-saved-this-run"},
                          Case{"txt_game_not_saved", false, true, "finish-choice-not-saved"}}) {
        SCOPED_TRACE(c.note);
        popup = nullptr;
        // Ends the old driver before the next is built. Assignment alone would construct the new
        // one first, with both alive for a moment.
        game.reset();
        const char* shots = std::getenv("VELKOR_SHOTS");
        game = std::make_unique<GameDriver>(
            VELKOR_PACKAGED_DIR, true,
            shots && *shots ? GameDriver::shotPixels() : stage::Size(720, 1280),
            c.onAFile ? dir.file("settings.sqlite3") : std::string());
        advance(kSettled);
        if (c.noNumber) {
            // The count stands at the limit and the record under that last number is taken, so a
            // save looking for a free number after the count finds none.
            store().setValues(
                {{store_keys::kSavedGameCount, SavedGameRecord::kMaxSaved},
                 {SavedGameRecord::recordKey(SavedGameRecord::kMaxSaved), std::string("earlier")}});
        }
        playTheShortestMate(true);
        untilTheChoiceAppears();
        std::vector<const stage::Button*> buttons;
        for (const char* key : {"txt_viewgame", "txt_newgame", "txt_home"}) {
            // Only the pointers are kept. The boxes are worked out again on each frame below,
            // because the panel is still growing and its buttons move with it.
            buttons.push_back(game->buttonShowing(text(key)));
            ASSERT_NE(buttons.back(), nullptr) << key;
        }
        const stage::Node* label = stage::Headless::findLabel(text(c.note));
        ASSERT_NE(label, nullptr);
        const float width = stage::Director::getInstance()->getVisibleSize().width;
        EXPECT_GE(worldBox(label).getMinX(), kNoteMargin);
        EXPECT_LE(worldBox(label).getMaxX(), width - kNoteMargin);
        int framesShown = 0;
        for (float t = 0; t < 2.0f; t += kFrame) {
            // Looked up by tag on each frame, since the note leaves the scene by itself while the
            // loop runs.
            const stage::Node* note = running()->getChildByTag(TAG_TOAST);
            if (!note) break;
            ++framesShown;
            for (const stage::Button* button : buttons) {
                ASSERT_FALSE(worldBox(note).intersectsRect(worldBox(button)))
                    << "at " << t << " s over \"" << button->getTitleText() << "\"";
            }
            // The first 0.1 s is left out, as the note may still be fully transparent there.
            if (t > 0.1f) {
                EXPECT_GT(note->getOpacity(), 0) << "the note shows at " << t << " s";
            }
            advance(kFrame);
            if (framesShown == 30) shot(c.picture);
        }
        // More than 60 frames means over 1 s. The check after it needs the note gone within the
        // loop's 2 s, which brackets the expected 1.5 s, or 90 frames.
        EXPECT_GT(framesShown, 60) << "the note stays about 1.5 s";
        EXPECT_EQ(running()->getChildByTag(TAG_TOAST), nullptr);
    }
}

TEST_F(Finished, ASavedGameOpensFromAListLongEnoughToScroll) {
    mateBetweenTwoPlayers();
    const std::string record = SavedGameRecord::write(game->board()->history, 1767000000);
    // The game was played with saving off, so these eleven calls fill numbers 1 to 11. Number 5 is
    // then overwritten, which leaves ten rows while the log still counts 11.
    for (int i = 0; i < 11; ++i) SavedGameRecord::store(record);
    store().setStringForKey(SavedGameRecord::recordKey(5), "");
    tapButton(text("txt_home"));
    advance(kSettled);

    GameUIManager::getInstance()->showPopup(POPUP_SAVED);
    advance(kSettled);
    auto* saved = dynamic_cast<SavedView*>(running()->getChildByTag(TAG_POPUP));
    ASSERT_NE(saved, nullptr);
    auto* list = find<stage::ListView>(saved->contentLayout);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getItems().size(), 10u) << "the emptied record is skipped";
    EXPECT_TRUE(logged("Count save 11"));
    shot("saved-games");

    const stage::Vec2 middle = stage::Headless::centreOf(list);
    screen().drag(middle - stage::Vec2(0, 300), middle + stage::Vec2(0, 300), 0.3f, 12);
    advance(kSettled);
    stage::Widget* last = list->getItems().back();
    // A row scrolled out of the list's box still has a position, so its centre is tested against
    // the list before it is tapped.
    ASSERT_TRUE(list->hitTest(stage::Headless::centreOf(last))) << "the last row scrolled in";
    shot("saved-games-scrolled");
    EXPECT_EQ(game->game(), nullptr);
    tap(last);
    ASSERT_NE(game->game(), nullptr);
    // 0.5 s stays below the 0.7 s wait, and the kSettled that follows brings the total to 1.7 s,
    // so both sides of it are seen.
    advance(0.5f);
    EXPECT_NE(game->game()->viewMode, VIEW_FINISHED) << "the replay waits 0.7 s";
    advance(kSettled);
    EXPECT_EQ(game->game()->viewMode, VIEW_FINISHED);
    EXPECT_TRUE(game->game()->saveAtFinish);
    expectReplayOfTheMate();
    shot("saved-game-replay");
}

TEST_F(ScreensTest, TheSavedListSurvivesAbsurdCountsAndShowsOldestFirst) {
    const std::string first = SavedGameRecord::write({}, 1767000000);
    const std::string third = SavedGameRecord::write({}, 1767100000);
    store().setStringForKey(SavedGameRecord::recordKey(1), first);
    // Number 2 is left free, so the highest number in use is 3 while only two games exist; count
    // and rows differ throughout.
    store().setStringForKey(SavedGameRecord::recordKey(3), third);
    // A marker in the list of counts, never written to the store: it selects deleting the key.
    constexpr int kMissing = INT_MIN;
    for (const int count : {-40, 2000000000, kMissing, 0, 1, 3}) {
        // Too large a count is cut to kMaxSaved. The others end at 3: -40, 0, 1 and the missing
        // one are raised to the highest number stored, and 3 already fits.
        const int counted = count == 2000000000 ? SavedGameRecord::kMaxSaved : 3;
        if (count == kMissing) {
            store().deleteValueForKey(store_keys::kSavedGameCount);
        } else {
            store().setIntegerForKey(store_keys::kSavedGameCount, count);
        }
        // Built but not put on the screen; the rows have to be there as soon as createPop returns.
        SavedView* saved = SavedView::createPop();
        auto* list = find<stage::ListView>(saved->contentLayout);
        ASSERT_NE(list, nullptr);
        // A count that is missing, below 0 or behind the games stored is
        // taken from them, so they stay listed.
        EXPECT_EQ(list->getItems().size(), 2u) << "count " << count;
        EXPECT_EQ(SavedGameRecord::count(), counted) << "count " << count;
    }
    SavedView* saved = SavedView::createPop();
    auto* list = find<stage::ListView>(saved->contentLayout);
    ASSERT_EQ(list->getItems().size(), 2u);
    auto labelOf = [](const stage::Node* row) {
        auto* label = find<stage::Label>(row);
        return label ? label->getString() : "";
    };
    EXPECT_LT(labelOf(list->getItems()[0]).size(), first.size());
    EXPECT_EQ(labelOf(list->getItems()[0]).find('\n'), std::string::npos)
        << "the stored line break is not shown";
    EXPECT_NE(labelOf(list->getItems()[0]), labelOf(list->getItems()[1]));
}

TEST_F(ScreensTest, ASeatsAvatarOpensItsCardReadOnly) {
    ASSERT_TRUE(game->startComputerGame("W", 600));
    ChessView* view = game->game();
    Player* computer = view->getPlByTeam("B");
    ASSERT_NE(computer, nullptr);
    // Three wins and one loss make 3 / (3 + 1), the 75.00% expected on the card.
    computer->win = 3;
    computer->lose = 1;
    auto* picture = find<Avatar>(computer->view.get());
    ASSERT_NE(picture, nullptr);
    tap(picture->getAvatar());
    advance(kSettled);
    auto* card = find<PlayerInfo>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->nameLabel->getString(), computer->name);
    EXPECT_NE(stage::Headless::findLabel("75.00%\n" + text("txt_win_rate"), card), nullptr);
    EXPECT_NE(
        stage::Headless::findLabel(text("txt_win") + ": 3\n\n" + text("txt_lose") + ": 1", card),
        nullptr);
    int buttons = 0;
    for (stage::Node* child : card->nameLabel->getParent()->getChildren()) {
        buttons += dynamic_cast<stage::Button*>(child) ? 1 : 0;
    }
    EXPECT_EQ(buttons, 0) << "no edit button on another player's card";
    shot("player-info");
    tap(card->closeButton);
    advance(0.3f);
    EXPECT_EQ(find<PlayerInfo>(), nullptr);
}
