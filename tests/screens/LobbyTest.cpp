// From the first start to the lobby, as a new user sees it: the practice
// panel slides in, the dock switches sub-screens, the drop-up menu opens the
// settings and the saved games, and the profile changes the name.
#include "ScreensFixture.h"
#include "app/GamePlayManager.h"
#include "app/GameUIManager.h"
#include "app/ResourcePaths.h"
#include "app/SoundManager.h"
#include "game/User.h"
#include "scene/Label.h"
#include "screens/Avatar.h"
#include "screens/LessonView.h"
#include "screens/LobbyView.h"
#include "screens/PracticeView.h"
#include "screens/ProfileView.h"
#include "screens/SavedView.h"
#include "screens/SettingView.h"
#include "services/Log.h"
#include "services/UserDefault.h"
#include "widgets/Button.h"
#include "widgets/CheckBox.h"
#include "widgets/EditBox.h"

namespace {

// Seconds advanced after a tap that swaps a panel or popup. The outgoing one needs the time to
// leave before count() can report 0 for it.
constexpr float kSettled = 1.2f;
// A point close to a screen corner, for taps that are meant to miss the menu entries.
constexpr stage::Vec2 kOutside{20, 20};

}  // namespace

// The body makes no tap, since sign-in and the change to the lobby are already over when it
// begins. It reads their traces from the running scene, the log and the current user.
TEST_F(ScreensTest, TheFirstStartSignsInAndOpensTheLobbyWithItsPracticePanel) {
    EXPECT_NE(dynamic_cast<LobbyView*>(running()), nullptr);
    EXPECT_EQ(GameUIManager::getInstance()->runningScene, SCENE_LOBBY);
    advance(0.5f);
    auto* practice = find<PracticeView>();
    ASSERT_NE(practice, nullptr);
    // After 0.5 s the slide is over. 360 is the resting place, between the start beyond 720 and
    // the start below 0 that the dock test sees.
    EXPECT_FLOAT_EQ(practice->popupPanel->getPositionX(), 360);
    // The panel has the dim layer and close button of a modal popup, but as a part of the lobby it
    // shows neither.
    EXPECT_FALSE(practice->dimLayer->isVisible());
    EXPECT_FALSE(practice->closeButton->isVisible());

    const int loaded = logIndex("Load config done");
    const int started = logIndex("LoginView: start load config");
    // The first check is needed for the second: if the loading line were absent, a negative index
    // would let the comparison pass. Together they prove that both lines were logged, and in this
    // order.
    EXPECT_GE(loaded, 0);
    EXPECT_GT(started, loaded);
    EXPECT_FALSE(GamePlayManager::getInstance()->delayEvents.empty());
    // No fixed name is expected. The test takes the one the new user was given and looks for a
    // label with exactly that text.
    const std::string& name = GamePlayManager::getInstance()->currentUser->name;
    EXPECT_FALSE(name.empty());
    EXPECT_NE(stage::Headless::findLabel(name), nullptr);
    shot("lobby-practice");
}

TEST_F(ScreensTest, TheDockSwitchesSubScreensAndIgnoresTheOneShown) {
    advance(0.5f);
    tapButton(text("txt_practice"));
    advance(kSettled);
    // A count catches a second panel stacked on the first, which find() alone would not show.
    EXPECT_EQ(count<PracticeView>(), 1) << "the panel already shown stays";

    tapButton(text("txt_online_rank"));
    auto* lesson = find<LessonView>();
    ASSERT_NE(lesson, nullptr);
    // Read straight after the tap, with no advance() between, while the panel still stands where
    // its slide begins. Once it has settled, the side it came from can no longer be told.
    EXPECT_GT(lesson->popupPanel->getPositionX(), 720) << "comes in from the right";
    EXPECT_EQ(lesson->titleLabel->getString(), text("txt_lesson"));
    advance(kSettled);
    EXPECT_EQ(count<PracticeView>(), 0);
    shot("lobby-lessons");

    tapButton(text("txt_practice"));
    EXPECT_LT(find<PracticeView>()->popupPanel->getPositionX(), 0) << "comes in from the left";
    advance(kSettled);
    EXPECT_EQ(count<LessonView>(), 0);

    // The betting button is shown but disabled, so the test wants it found first and then switched
    // off; a missing button fails at the ASSERT.
    stage::Button* wager = game->buttonShowing(text("txt_play_betting"));
    ASSERT_NE(wager, nullptr);
    EXPECT_FALSE(wager->isEnabled());
}

TEST_F(ScreensTest, TheMoreMenuRisesOpensTheSettingsAndBringsThePanelBack) {
    advance(0.5f);
    tapButton(text("txt_show"));
    advance(0.3f);
    shot("lobby-more-menu");
    stage::Button* rank = game->buttonShowing(text("txt_rank"));
    stage::Button* setting = game->buttonShowing(text("txt_setting"));
    ASSERT_NE(rank, nullptr);
    ASSERT_NE(setting, nullptr);
    EXPECT_FALSE(rank->isEnabled());
    // The entries stand 95 apart once the rise has ended: with the rank entry at y = 100, the
    // settings entry would be at 195. The small tolerance allows for rounding.
    EXPECT_NEAR(setting->getPositionY() - rank->getPositionY(), 95, 0.01f);

    tap(kOutside);
    advance(0.3f);
    EXPECT_EQ(game->buttonShowing(text("txt_rank")), nullptr) << "a tap beside closes the menu";

    tapButton(text("txt_show"));
    advance(0.3f);
    tapButton(text("txt_setting"));
    advance(kSettled);
    // The popup is looked up by its tag on the running scene. The cast gives null both when no
    // popup is there and when it is of another type, so one ASSERT covers the two.
    auto* settings = dynamic_cast<SettingView*>(running()->getChildByTag(TAG_POPUP));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(count<PracticeView>(), 0) << "the popup hides the panel";
    shot("settings");
    tap(settings->closeButton);
    advance(kSettled);
    EXPECT_EQ(count<PracticeView>(), 1) << "closing brings it back";
}

TEST_F(ScreensTest, TheMoreButtonReopensTheMenuWhileTheLastOneStillFolds) {
    advance(0.5f);
    stage::Button* more = buttonOnScreen(text("txt_show"));
    ASSERT_NE(more, nullptr);
    tap(more);
    advance(0.3f);
    tap(kOutside);
    // The folding entries are passing over the button now.
    advance(0.15f);
    // At 0.15 s the fold is half way through the 0.3 s that the test before allows for it. A
    // longer wait would put the tap after the entries had gone, and the test would no longer show
    // who gets it.
    tap(more);
    advance(0.3f);
    // Had the settings entry taken the tap, a popup would carry this tag and the practice panel
    // would be hidden. The three checks together tell a reopened menu from that outcome.
    EXPECT_EQ(running()->getChildByTag(TAG_POPUP), nullptr) << "no entry took the tap";
    EXPECT_NE(buttonOnScreen(text("txt_setting")), nullptr) << "a new menu has risen";
    EXPECT_EQ(count<PracticeView>(), 1);
}

TEST_F(ScreensTest, TheTwoSwitchesTurnMusicAndEffectsOffAndTheSettingsRemember) {
    advance(0.5f);
    // Opens the settings through the manager instead of the menu and takes the pointer from the
    // scene again at each call, so the switches are read from the popup shown at that moment.
    auto openSettings = [this] {
        GameUIManager::getInstance()->showPopup(POPUP_SETTING);
        advance(kSettled);
        return dynamic_cast<SettingView*>(running()->getChildByTag(TAG_POPUP));
    };
    SettingView* settings = openSettings();
    ASSERT_NE(settings, nullptr);
    // Both start switched on. The last two checks depend on this, because an off state found later
    // can then only come from the taps made here.
    EXPECT_TRUE(settings->musicSwitch->isSelected());
    EXPECT_TRUE(settings->soundSwitch->isSelected());

    tap(settings->musicSwitch);
    EXPECT_FALSE(SoundManager::getInstance()->getMusicState());
    EXPECT_TRUE(SoundManager::getInstance()->getSoundState());

    // The click sounds at the effects volume of the moment before the switch.
    auto clickVolume = [this]() -> float {
        // Gives the volume of the first click recorded since the last clearSounds(). Without
        // clearing before each tap, the second call would find the earlier click again. The result
        // -1 means that no click was played and fails the check for 1 as well as the one for 0.
        for (const stage::SoundEvent& event : screen().sounds()) {
            if (event.kind == stage::SoundEvent::Kind::PLAY_EFFECT &&
                event.file == res::kSoundClick) {
                return event.volume;
            }
        }
        return -1;
    };
    screen().clearSounds();
    tap(settings->soundSwitch);
    EXPECT_FALSE(SoundManager::getInstance()->getSoundState());
    EXPECT_FLOAT_EQ(clickVolume(), 1) << "turning effects off clicks audibly";
    screen().clearSounds();
    tap(settings->soundSwitch);
    EXPECT_TRUE(SoundManager::getInstance()->getSoundState());
    EXPECT_FLOAT_EQ(clickVolume(), 0) << "turning effects on clicks silently";
    // A third tap leaves the effects off: on to off, off to on, on to off. The reopened settings
    // must then show both switches off.
    tap(settings->soundSwitch);

    settings = openSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->musicSwitch->isSelected());
    EXPECT_FALSE(settings->soundSwitch->isSelected());
}

TEST_F(ScreensTest, ANameWithLettersBeyondAsciiIsChangedFromTheProfile) {
    advance(0.5f);
    auto* lobby = dynamic_cast<LobbyView*>(running());
    ASSERT_NE(lobby, nullptr);
    // The search starts at the lobby, so that it finds the avatar in there and not one elsewhere
    // in the scene.
    tap(find<Avatar>(lobby)->getAvatar());
    advance(kSettled);
    auto* profile = dynamic_cast<ProfileView*>(running()->getChildByTag(TAG_POPUP));
    ASSERT_NE(profile, nullptr);
    shot("profile");

    // The edit button sits on the box that shows the name.
    stage::Node* edit = nullptr;
    // The button has no member to reach it by, so it is picked out among the siblings of the name
    // label. With several buttons the last one would win; with none, edit stays null.
    for (stage::Node* child : profile->nameLabel->getParent()->getChildren()) {
        if (dynamic_cast<stage::Button*>(child)) edit = child;
    }
    ASSERT_NE(edit, nullptr);
    tap(edit);
    advance(kSettled);
    auto* box = find<stage::EditBox>(profile);
    ASSERT_NE(box, nullptr);
    tap(box);
    // The name has 12 characters but 15 bytes in UTF-8, as ë, Å and ö take two each. Comparing
    // whole strings shows a character that was split or lost on the way.
    const std::string name = "Zoë Ångström";
    screen().typeText(name);
    shot("profile-name-editor");
    tapButton(text("txt_ok"));
    advance(kSettled);

    // One change must reach three places: the user's data, the label in the open profile and the
    // label in the lobby behind it.
    EXPECT_EQ(GamePlayManager::getInstance()->currentUser->name, name);
    EXPECT_EQ(profile->nameLabel->getString(), name);
    EXPECT_NE(stage::Headless::findLabel(name, lobby), nullptr) << "the header follows";
}

TEST_F(ScreensTest, TheLongestNameStaysInsideItsBoxesInFull) {
    advance(0.5f);
    auto* lobby = dynamic_cast<LobbyView*>(running());
    ASSERT_NE(lobby, nullptr);
    tap(find<Avatar>(lobby)->getAvatar());
    advance(kSettled);
    auto* profile = dynamic_cast<ProfileView*>(running()->getChildByTag(TAG_POPUP));
    ASSERT_NE(profile, nullptr);
    stage::Node* nameBox = profile->nameLabel->getParent();
    stage::Node* edit = nullptr;
    for (stage::Node* child : nameBox->getChildren()) {
        if (dynamic_cast<stage::Button*>(child)) edit = child;
    }
    ASSERT_NE(edit, nullptr);
    tap(edit);
    advance(kSettled);
    tap(find<stage::EditBox>(profile));
    // 18 characters is the limit of text entry, and W is about the widest letter, so this is close
    // to the worst case for width.
    const std::string name(18, 'W');
    screen().typeText(name);
    tapButton(text("txt_ok"));
    advance(kSettled);
    shot("profile-longest-name");

    EXPECT_EQ(profile->nameLabel->getString(), name);
    // The label, its box and the button are compared as world boxes, because their own positions
    // are relative to their parents.
    const stage::Rect shown = worldBox(profile->nameLabel);
    EXPECT_TRUE(inside(shown, worldBox(nameBox)));
    EXPECT_FALSE(shown.intersectsRect(worldBox(edit))) << "the edit button stays clear";

    const stage::Node* header = stage::Headless::findLabel(name, lobby);
    ASSERT_NE(header, nullptr) << "the header shows the whole name";
    EXPECT_TRUE(inside(worldBox(header), worldBox(header->getParent())));

    // The settings show it cut short, beside the account buttons.
    GameUIManager::getInstance()->showPopup(POPUP_SETTING);
    advance(kSettled);
    auto* settings = dynamic_cast<SettingView*>(running()->getChildByTag(TAG_POPUP));
    ASSERT_NE(settings, nullptr);
    // The settings keep the first 12 of the 18 letters and add three dots. Searching for that
    // exact text checks the cut as well as finding the label to measure.
    const stage::Node* cut = stage::Headless::findLabel(std::string(12, 'W') + "...", settings);
    ASSERT_NE(cut, nullptr);
    // The shortened name must clear both account buttons. The key is added to the message so that
    // a failure tells which one it was.
    for (const char* key : {"txt_logout", "txt_quit_game"}) {
        const stage::Button* button = game->buttonShowing(text(key));
        ASSERT_NE(button, nullptr) << key;
        EXPECT_FALSE(worldBox(cut).intersectsRect(worldBox(button))) << key;
    }
}
