// The practice panel sets up a game: level and ELO, time and colour against
// the computer, two names for a game on one device, and what it stores.
#include "ScreensFixture.h"
#include "app/GamePlayManager.h"
#include "app/GameUIManager.h"
#include "app/ResourcePaths.h"
#include "app/StoreKeys.h"
#include "game/ChessView.h"
#include "game/Player.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "screens/GameSetup.h"
#include "screens/PracticeView.h"
#include "services/Log.h"
#include "services/UserDefault.h"
#include "widgets/Button.h"
#include "widgets/EditBox.h"
#include "widgets/PageView.h"

namespace {

// Values meant for a panel must be written before reopen(), since the panel reads them when it is
// built.
stage::UserDefault& store() {
    return stage::UserDefault::getInstance();
}

}  // namespace

// Shares the steps that the tests below have in common. A test first stores its values, then sets
// panel from reopen(), and may call tapArrow() after that, because the helper searches inside
// panel.
class Practice : public ScreensTest {
  protected:
    // Opens a fresh panel over the lobby, the way the dock does.
    PracticeView* reopen() {
        // Shows the lobby anew instead of using the panel already there, which was built before
        // the test stored its values. The 1.5 s cover the change of scene and the slide. The
        // result is null if no panel came up, so callers check it.
        GameUIManager::getInstance()->showLobby();
        advance(1.5f);
        return find<PracticeView>();
    }
    std::string eloText() {
        char text[64];
        std::snprintf(text, sizeof text, "%s: %d", "ELO", GameSetup::eloOfLevel(panel->level));
        return text;
    }
    void tapArrow(const char* image) {
        // Both arrows are buttons of 50 by 70 and differ in their anchor: x = 0 for next, x = 1
        // for previous. The image name is compared as a pointer, so pass the res constant itself
        // and not a string with equal text.
        stage::Node* arrow = stage::Headless::find(
            [image](const stage::Node* node) {
                const auto* button = dynamic_cast<const stage::Button*>(node);
                return button && button->getContentSize() == stage::Size(50, 70) &&
                       button->getAnchorPoint().x == (image == res::kButtonNext ? 0.0f : 1.0f);
            },
            panel);
        ASSERT_NE(arrow, nullptr);
        tap(arrow);
    }
    // Taps play and waits for three things: the game view exists, it is in playing mode, and the
    // scene transition has ended. The view is tested first because it is null until the game
    // opens.
    void startGame() {
        tapButton(text("txt_play"));
        ASSERT_TRUE(game->waitFor([this] {
            return game->game() && game->game()->viewMode == VIEW_PLAYING &&
                   !stage::Director::getInstance()->isInTransition();
        }));
        game->settle();
    }

    // Belongs to the scene. Each reopen() gives a new panel, so this must be set again and the old
    // pointer dropped.
    PracticeView* panel = nullptr;
};

TEST_F(Practice, TheLevelStepsWithinOneToFifteenWithATickEachTime) {
    store().setIntegerForKey(store_keys::kGameLevel, 14);
    panel = reopen();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->level, 14);
    EXPECT_EQ(panel->elo, 1650);
    EXPECT_NE(stage::Headless::findLabel("ELO: 1650", panel), nullptr);
    // The first tap goes from 14 to 15; the other two are at the upper limit, where the level
    // stays but the tick must still sound. Clearing the sounds each time ties one tick to one tap.
    for (int i = 0; i < 3; ++i) {
        screen().clearSounds();
        tapArrow(res::kButtonNext);
        EXPECT_EQ(screen().effectsPlayed(), std::vector<std::string>{res::kSoundTick});
    }
    EXPECT_EQ(panel->level, 15);
    EXPECT_EQ(panel->elo, 1800);
    advance(0.3f);
    shot("practice-level-15");
    // From 15 it takes 14 taps to reach 1, so the last two press against the lower limit. The ELO
    // must follow the level down to 100.
    for (int i = 0; i < 16; ++i) tapArrow(res::kButtonPrevious);
    EXPECT_EQ(panel->level, 1);
    EXPECT_EQ(panel->elo, 100);
}

TEST_F(Practice, StoredValuesFromOutsideTheirRangeAreBroughtIn) {
    struct Case {
        int storedLevel;
        std::string storedTeam;
        int level;
        std::string team;
    };
    // 99 is lowered to 15, while -3 and 0 are raised to 1. An unknown or empty colour becomes W,
    // and a stored B is kept, which shows that valid values pass unchanged.
    for (const Case& c : {Case{99, "x", 15, "W"}, Case{-3, "B", 1, "B"}, Case{0, "", 1, "W"}}) {
        store().setIntegerForKey(store_keys::kGameLevel, c.storedLevel);
        store().setStringForKey(store_keys::kGameTeam, c.storedTeam);
        panel = reopen();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->level, c.level) << "stored level " << c.storedLevel;
        EXPECT_EQ(panel->elo, GameSetup::eloOfLevel(c.level));
        EXPECT_EQ(panel->team, c.team) << "stored colour \"" << c.storedTeam << "\"";
    }
}

TEST_F(Practice, AStoredTimeThePanelDoesNotOfferGivesThreeMinutesUntilOneIsChosen) {
    store().setIntegerForKey(store_keys::kGameTime, 77);
    panel = reopen();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->gameTime, 180);
    // The fallback to 180 must come before the time is matched to a button; a search with 77 would
    // find none. Button 1 of the page is then marked as chosen.
    EXPECT_FALSE(logged("Time index error"));
    EXPECT_EQ(panel->timeButtonGroups[0][1]->getTitleColor(), stage::Color3B(225, 150, 0));
    tapButton(std::string("10").append(text("txt_min")));
    EXPECT_EQ(panel->gameTime, 600);
    // The first index is the page and the second the place in its row. 10 minutes are 600 s, at
    // place 3, and the choice is marked on both pages although one button was tapped.
    stage::Button* chosen = panel->timeButtonGroups[0][3];
    EXPECT_EQ(chosen->getTitleColor(), stage::Color3B(225, 150, 0));
    EXPECT_EQ(panel->timeButtonGroups[1][3]->getTitleColor(), stage::Color3B(225, 150, 0))
        << "both pages show the choice";
    EXPECT_EQ(panel->timeButtonGroups[0][0]->getTitleColor(), stage::Color3B(130, 130, 130));
}

TEST_F(Practice, AGameAgainstTheComputerStartsWithTheChosenLevelTimeAndColour) {
    store().setIntegerForKey(store_keys::kGameLevel, 7);
    panel = reopen();
    ASSERT_NE(panel, nullptr);
    // Level 7 gives 700, and one step back gives level 6 with 600. These are the figures that the
    // store must hold after the start.
    EXPECT_EQ(panel->elo, 700);
    tapArrow(res::kButtonPrevious);
    tapButton(std::string("5").append(text("txt_min")));
    stage::Node* black = stage::Headless::find(
        [](const stage::Node* node) {
            const auto* sprite = dynamic_cast<const stage::Sprite*>(node);
            return sprite && sprite->getTextureFile() == res::kOptionChessBlack;
        },
        panel);
    ASSERT_NE(black, nullptr);
    // The sprite found is just the picture of the black pieces; the tap goes to its parent, which
    // takes the choice.
    tap(black->getParent());
    EXPECT_EQ(panel->team, "B");
    shot("practice-computer-choices");

    startGame();
    // Read after the start, to show that the choices made on the panel replaced the stored level
    // 7. The time is kept in seconds, 5 minutes as 300, and the player's clock gets the same
    // figure.
    EXPECT_EQ(store().getIntegerForKey(store_keys::kGameLevel), 6);
    EXPECT_EQ(store().getIntegerForKey(store_keys::kGameElo), 600);
    EXPECT_EQ(store().getIntegerForKey(store_keys::kGameTime), 300);
    EXPECT_EQ(store().getStringForKey(store_keys::kGameTeam), "B");
    EXPECT_EQ(GamePlayManager::getInstance()->playMode, PLAY_WITH_COMPUTER);
    ChessView* view = game->game();
    ASSERT_NE(view->myPlayer, nullptr);
    EXPECT_EQ(view->myPlayer->team, "B");
    EXPECT_EQ(view->myPlayer->getTime(), 300);
    shot("game-from-practice-black");
}

TEST_F(Practice, TwoPlayersNeedTwoNamesAndKeepTheStoredColour) {
    panel = reopen();
    ASSERT_NE(panel, nullptr);
    screen().clearSounds();
    tapButton(text("txt_with_friend"));
    EXPECT_FALSE(panel->vsComputer);
    advance(0.5f);
    EXPECT_EQ(panel->pageView->getCurrentPageIndex(), 1);
    tapButton(text("txt_with_friend"));
    // Two taps on the tab but one click: the second finds the page already chosen and stays
    // silent.
    EXPECT_EQ(screen().effectsPlayed(), std::vector<std::string>{res::kSoundClick})
        << "the tab already chosen does nothing";

    std::vector<stage::EditBox*> boxes = GameDriver::editBoxesIn(panel);
    ASSERT_EQ(boxes.size(), 2u);
    tap(boxes[1]);
    // The first box is left alone and still stands for its default name, the word for player with
    // a 1. Typing the same into the second box makes the two names equal.
    screen().typeText(std::string(text("txt_player")).append("1"));
    screen().pressKey(stage::EditKey::RETURN);
    tapButton(text("txt_play"));
    EXPECT_NE(stage::Headless::findLabel(text("txt_name_coincide")), nullptr);
    EXPECT_EQ(game->game(), nullptr) << "no game with two equal names";
    // The refusal must come before anything is sent, so the message that asks for a game may not
    // have gone out either.
    EXPECT_EQ(sent("searchT"), 0);

    tap(boxes[0]);
    screen().typeText("Mira");
    tap(boxes[1]);
    // The second box still holds the name typed before, and new text would be added behind it. The
    // first box needs no clearing, as its default name is not text that typing adds to.
    for (int i = 0; i < 10; ++i) screen().pressKey(stage::EditKey::BACKSPACE);
    screen().typeText("Ólafur");
    shot("practice-two-players");
    startGame();
    EXPECT_EQ(store().getStringForKey(store_keys::kGameName1), "Mira");
    EXPECT_EQ(store().getStringForKey(store_keys::kGameName2), "Ólafur");
    // The test picks neither level nor colour. 100 is the ELO of level 1, and W is the colour that
    // an empty stored value gives.
    EXPECT_EQ(store().getIntegerForKey(store_keys::kGameElo), 100);
    EXPECT_EQ(store().getStringForKey(store_keys::kGameTeam), "W");
    EXPECT_EQ(GamePlayManager::getInstance()->playMode, PLAY_WITH_FRIEND);
    EXPECT_NE(game->game()->getPlByName("Mira"), nullptr);
    EXPECT_NE(game->game()->getPlByName("Ólafur"), nullptr);
    shot("game-two-players");
}

TEST_F(Practice, ASwipeTurnsToTheOtherPageWithoutAClick) {
    panel = reopen();
    ASSERT_NE(panel, nullptr);
    screen().clearSounds();
    const stage::Vec2 middle = stage::Headless::centreOf(panel->pageView);
    // A drag of 400 to the left across the middle of the pages. The mode must follow the page
    // shown, since no tab is tapped here.
    game->screen().drag(middle + stage::Vec2(200, 0), middle - stage::Vec2(200, 0), 0.2f, 10);
    advance(0.5f);
    EXPECT_EQ(panel->pageView->getCurrentPageIndex(), 1);
    EXPECT_FALSE(panel->vsComputer);
    // Other sounds are allowed; the click alone is ruled out, because it belongs to a tap on a
    // tab.
    for (const std::string& effect : screen().effectsPlayed()) {
        EXPECT_NE(effect, res::kSoundClick);
    }
}

TEST_F(Practice, LongNamesStayInsideTheirBoxesAsTheyAreTyped) {
    panel = reopen();
    ASSERT_NE(panel, nullptr);
    tapButton(text("txt_with_friend"));
    advance(0.5f);
    std::vector<stage::EditBox*> boxes = GameDriver::editBoxesIn(panel);
    ASSERT_EQ(boxes.size(), 2u);
    // Both names have 18 characters, the limit of an entry: one made of the widest letters, one
    // like a real name with a space.
    const std::vector<std::string> names = {std::string(18, 'W'), "Maximilian Oberhof"};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        tap(boxes[i]);
        screen().typeText(names[i]);
    }
    // Tapping the panel itself takes the typing away from the second box, so both boxes are
    // measured in the same state.
    tap(panel->popupPanel);
    shot("practice-long-names");
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // The search is for the full name, so a label that had been cut short would not be found
        // and would fail before the boxes are compared.
        const stage::Node* shown = stage::Headless::findLabel(names[i], boxes[i]);
        ASSERT_NE(shown, nullptr) << names[i];
        EXPECT_TRUE(inside(worldBox(shown), worldBox(boxes[i]))) << names[i];
    }
    // The panel keeps the names in the order of the boxes, and it has them before play is tapped.
    EXPECT_EQ(panel->playerNames, names);
}
