// The modal popups on their own, over the lobby: opening and closing, the
// dialogs' buttons, the promotion choice, text entry, the avatar and the
// waiting overlay.
#include "ScreensFixture.h"
#include "app/ResourcePaths.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "screens/Avatar.h"
#include "screens/PopupBase.h"
#include "screens/PopupDialog1Btn.h"
#include "screens/PopupDialog2Btn.h"
#include "screens/PopupText.h"
#include "screens/ProgressLayer.h"
#include "screens/PromotePopup.h"
#include "services/Log.h"
#include "widgets/Button.h"
#include "widgets/EditBox.h"
#include "widgets/Layout.h"

namespace {

// A corner of the screen that no panel covers.
constexpr stage::Vec2 kOutside{20, 20};
// Seconds after which an animated popup stands at full scale.
constexpr float kOpened = 0.6f;
// Seconds for a closing popup to be gone. It must stay above the 0.25 s that closing takes.
constexpr float kClosed = 0.3f;

// Counts calls of a callback. fn() captures the address of the counter, so the counter must stay
// where it is and outlive the popup that holds the callback.
struct Counter {
    int calls = 0;
    std::function<void()> fn() {
        return [this] { ++calls; };
    }
};

// Puts the popup straight on the running scene, without the manager, and hands back the same
// pointer with its own type, so that creation and adding fit in one expression.
template <typename T>
T* add(T* popup) {
    stage::Director::getInstance()->getRunningScene()->addChild(popup, 9);
    return popup;
}

}  // namespace

TEST_F(ScreensTest, APopupThatCannotBeClosedIgnoresTapsBesideItsPanel) {
    screen().clearSounds();
    // With both flags false the popup opens without animation and ignores taps beside it. The next
    // test passes true for both and gets the opposite.
    PopupBase* popup = add(PopupBase::createBase({689, 450}, "Fixed", false, false));
    EXPECT_FALSE(popup->closeButton->isVisible());
    EXPECT_FLOAT_EQ(popup->popupPanel->getScale(), 1.0f) << "shown at once without animation";
    EXPECT_EQ(popup->dimLayer->getOpacity(), 125);
    EXPECT_TRUE(screen().effectsPlayed().empty()) << "no opening sound without animation";
    const stage::Size area = popup->contentLayout->getContentSize();
    // The content area is the panel less 42 in width and 164 in height: 689 - 42 = 647 and 450 -
    // 164 = 286. The taller panel of the next test gives 970 - 164 = 806.
    EXPECT_EQ(area, stage::Size(647, 286));

    tap(kOutside);
    tap(popup->popupPanel);
    advance(kClosed);
    // The wait before this is longer than closing takes, so a popup that had begun to close would
    // already have lost its parent.
    EXPECT_NE(popup->getParent(), nullptr);

    // The popup may be freed once it has closed, so the raw pointer is not to be used after that.
    // The weak pointer allows the last check to accept either end: object gone, or alive but taken
    // off the scene.
    const stage::WeakPtr<PopupBase> held(popup);
    popup->popOut();
    advance(0.2f);
    EXPECT_NE(popup->getParent(), nullptr) << "closing takes 0.25 s";
    advance(0.1f);
    EXPECT_TRUE(!held || !held->getParent());
}

TEST_F(ScreensTest, APopupSpringsOpenAndATapBesideItClosesItOnceWithItsHook) {
    screen().clearSounds();
    PopupBase* popup = add(PopupBase::createBase({689, 970}, "Open", true, true));
    // Checked before any advance(): the spring starts from scale 0, while the opening sound has
    // already been played.
    EXPECT_FLOAT_EQ(popup->popupPanel->getScale(), 0.0f);
    EXPECT_EQ(screen().effectsPlayed(), std::vector<std::string>{res::kSoundPopup});
    advance(kOpened);
    EXPECT_FLOAT_EQ(popup->popupPanel->getScale(), 1.0f);
    EXPECT_EQ(popup->contentLayout->getContentSize(), stage::Size(647, 806));

    Counter closed;
    const stage::WeakPtr<PopupBase> held(popup);
    popup->closeFunction(closed.fn());
    // The three taps follow each other without an advance(), so the second and third reach a popup
    // that is already closing. The hook must still run once.
    tap(kOutside);
    tap(kOutside);
    tap(popup->closeButton);
    EXPECT_EQ(closed.calls, 1) << "a closing popup takes no further tap";
    advance(kClosed);
    EXPECT_TRUE(!held || !held->getParent());
}

TEST_F(ScreensTest, ADialogWithTwoButtonsSetsThemAtAQuarterAndThreeQuartersAndClosesOnce) {
    Counter yes;
    Counter no;
    // The last argument decides whether a choice closes the dialog. It is true here; the
    // one-button test passes false, and its dialog stays.
    auto* dialog = add(PopupDialog2Btn::createPop("Leave game", "Really leave?", "Yes", yes.fn(),
                                                  "No", no.fn(), true));
    advance(kOpened);
    stage::Button* first = game->buttonShowing("Yes");
    stage::Button* second = game->buttonShowing("No");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Button positions are relative to their parent, so its width is the measure. In a row 600
    // wide the buttons would stand at 150 and 450.
    const float row = first->getParent()->getContentSize().width;
    EXPECT_FLOAT_EQ(first->getPositionX(), row * 0.25f);
    EXPECT_FLOAT_EQ(second->getPositionX(), row * 0.75f);
    EXPECT_FLOAT_EQ(first->getPositionY(), second->getPositionY());
    EXPECT_FALSE(dialog->closeButton->isVisible());
    shot("dialog-two-buttons");

    screen().clearSounds();
    // Two taps on one button and one on the other, with no time between them. The first spends the
    // choice, so neither the repeat nor the other button may run a callback.
    tap(first);
    tap(first);
    tap(second);
    EXPECT_EQ(yes.calls, 1) << "a double tap spends one choice";
    EXPECT_EQ(no.calls, 0);
    // The opening sound was cleared before, so the list holds the clicks of the taps alone. Two
    // clicks stand against one callback: the number of clicks does not tell how many choices were
    // made.
    EXPECT_EQ(screen().effectsPlayed(),
              (std::vector<std::string>{res::kSoundClick, res::kSoundClick}));
    advance(kClosed);
    EXPECT_EQ(count<PopupDialog2Btn>(), 0);
}

TEST_F(ScreensTest, AOneButtonDialogCentresItsButtonAndMayStayOpen) {
    Counter ok;
    const std::string message =
        "A message long enough that it cannot stand on one line of the dialog and wraps";
    auto* dialog = add(PopupDialog1Btn::createPop("Note", message, "OK", ok.fn(), false));
    advance(kOpened);
    stage::Button* button = game->buttonShowing("OK");
    ASSERT_NE(button, nullptr);
    EXPECT_FLOAT_EQ(button->getPositionX(), button->getParent()->getContentSize().width / 2);
    // The label is found by the whole message although it is drawn on several lines, so wrapping
    // leaves its string unchanged.
    auto* label = dynamic_cast<stage::Label*>(stage::Headless::findLabel(message, dialog));
    ASSERT_NE(label, nullptr);
    EXPECT_GT(label->getStringNumLines(), 1);
    EXPECT_EQ(label->getHorizontalAlignment(), stage::TextHAlignment::CENTER);
    shot("dialog-one-button");

    tap(button);
    tap(button);
    advance(kClosed);
    // Unlike the dialog that closes on a choice, this one runs its callback at every tap: two
    // taps, two calls.
    EXPECT_EQ(ok.calls, 2);
    // A dialog made by PopupDialog1Btn is also a PopupDialog2Btn, which is why this count finds
    // it.
    EXPECT_EQ(count<PopupDialog2Btn>(), 1);

    tap(kOutside);
    advance(kClosed);
    EXPECT_EQ(ok.calls, 2) << "a tap beside the panel runs no callback";
    EXPECT_EQ(count<PopupDialog2Btn>(), 0);
}

TEST_F(ScreensTest, ThePromotionChoiceShowsTheFourPiecesAndSendsOneChoice) {
    auto* popup = add(PromotePopup::createPop("Anna", "B"));
    advance(kOpened);
    std::vector<std::string> pictures;
    // find() returns one node at a time, so the search is repeated with a condition that skips
    // pictures already collected. Each round adds a new file name, and the loop ends when no
    // further one turns up. The list therefore keeps the order in which the nodes are visited.
    for (const stage::Node* node = nullptr;;) {
        node = stage::Headless::find(
            [&](const stage::Node* n) {
                const auto* sprite = dynamic_cast<const stage::Sprite*>(n);
                return sprite && sprite->getTextureFile().find("/chess/") != std::string::npos &&
                       std::find(pictures.begin(), pictures.end(), sprite->getTextureFile()) ==
                           pictures.end();
            },
            popup);
        if (!node) break;
        pictures.push_back(dynamic_cast<const stage::Sprite*>(node)->getTextureFile());
    }
    // The first letter of a file name is the piece and the second the colour passed to createPop,
    // here B. The comparison fixes the order too: knight, bishop, rook, queen.
    EXPECT_EQ(pictures, (std::vector<std::string>{
                            "img_portrait/game/chess/NB.png", "img_portrait/game/chess/BB.png",
                            "img_portrait/game/chess/RB.png", "img_portrait/game/chess/QB.png"}));
    shot("promotion-black");

    tap(kOutside);
    advance(kClosed);
    ASSERT_EQ(count<PromotePopup>(), 1) << "only a choice closes it";
    stage::Node* rook = stage::Headless::find(
        [](const stage::Node* n) {
            const auto* sprite = dynamic_cast<const stage::Sprite*>(n);
            return sprite && sprite->getTextureFile() == "img_portrait/game/chess/RB.png";
        },
        popup);
    ASSERT_NE(rook, nullptr);
    // The sprite is just the picture; its parent is what takes the tap. The second tap comes
    // before the popup has gone and must not send a second message.
    tap(rook->getParent());
    tap(rook->getParent());
    EXPECT_EQ(sent("promote"), 1);
    // The message carries the name given to createPop and the letter of the tapped piece, so a
    // choice wired to the wrong picture would fail here.
    EXPECT_TRUE(game->log().containsPart(R"({"evt":"promote","name":"Anna","type":"R"})"));
    advance(kClosed);
    EXPECT_EQ(count<PromotePopup>(), 0);
}

TEST_F(ScreensTest, TextEntryHandsOverTheTypedTextOrElseItsInitialOne) {
    struct Case {
        std::string initial;
        std::string typed;
        std::string expected;
    };
    // Typed text wins, then the initial text, then a fixed prompt when both are empty. In the last
    // case the typed name replaces "Old" and is not added to it.
    const std::vector<Case> cases = {
        {"Kasparova", "", "Kasparova"},
        {"", "", text("txt_touch_text")},
        {"Old", "Łucja Nowak", "Łucja Nowak"},
    };
    for (const Case& c : cases) {
        // The callback writes into this vector by reference, so each popup must be gone before the
        // round ends. Comparing the whole vector also shows that the callback ran exactly once.
        std::vector<std::string> results;
        auto* popup = add(PopupText::create(
            "Name", "", "OK", [&](const std::string& t) { results.push_back(t); }, c.initial,
            stage::EditBox::InputMode::ANY, true));
        EXPECT_EQ(popup->popupPanel->getContentSize(), stage::Size(689, 402));
        advance(kOpened);
        auto* box = find<stage::EditBox>(popup);
        ASSERT_NE(box, nullptr);
        tap(box);
        screen().typeText(c.typed);
        screen().pressKey(stage::EditKey::RETURN);
        tapButton("OK");
        advance(kClosed);
        EXPECT_EQ(results, std::vector<std::string>{c.expected}) << "initial " << c.initial;
        EXPECT_EQ(count<PopupText>(), 0);
    }
}

TEST_F(ScreensTest, TextEntryTakesEighteenCharactersAndGrowsForAMessage) {
    auto* popup = add(PopupText::create(
        "Name", "Choose a name your friends will recognise", "OK", [](const std::string&) {}, "",
        stage::EditBox::InputMode::ANY, false));
    // 402 is the height without a message, as the test before checks; a message makes the panel
    // taller.
    EXPECT_GT(popup->popupPanel->getContentSize().height, 402);
    advance(kOpened);
    auto* box = find<stage::EditBox>(popup);
    ASSERT_NE(box, nullptr);
    tap(box);
    screen().typeText("ÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅ");
    screen().pressKey(stage::EditKey::RETURN);
    // The limit counts characters and not bytes: 18 times Å is 36 bytes in UTF-8, and a limit of
    // 18 bytes would have kept nine of them.
    EXPECT_EQ(box->getText(), "ÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅ");
    EXPECT_EQ(popup->inputText, box->getText());
    shot("text-entry-with-message");

    tap(box);
    // The box keeps its text when it is tapped again, so it must be emptied first. One backspace
    // removes a whole character, hence 18 presses and not 36.
    for (int i = 0; i < 18; ++i) screen().pressKey(stage::EditKey::BACKSPACE);
    screen().typeText(std::string(18, 'W'));
    const stage::Node* shown = stage::Headless::findLabel(std::string(18, 'W'), box);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(inside(worldBox(shown), worldBox(box))) << "the widest entry stays in its box";
}

TEST_F(ScreensTest, AnAvatarWithoutAPictureShowsTheFirstAndKeepsItsScale) {
    Avatar* framed = Avatar::createWithFrame(42);
    Avatar* bare = Avatar::createNoFrame(3);
    EXPECT_EQ(framed->getSize(), framed->getFrame()->getContentSize());
    EXPECT_EQ(bare->getSize(), bare->getAvatar()->getContentSize());
    const float scale = framed->getAvatar()->getScale();
    // The value is 119.6 / 120, about 0.9967. The tolerance is tight enough to tell it from an
    // unscaled 1.
    EXPECT_NEAR(scale, 130.0f * 0.92f / 120.0f, 1e-4f);
    // A scale that no calculation in this test gives. If change() worked the scale out again, it
    // would return to about 0.9967 and the check would fail.
    framed->getAvatar()->setScale(0.5f);
    framed->change(7);
    EXPECT_FLOAT_EQ(framed->getAvatar()->getScale(), 0.5f);
    EXPECT_TRUE(game->log().contains("Avatar 42 has no picture"));
}

TEST_F(ScreensTest, TheWaitingOverlayBlocksTapsUntilItsTimeoutThenToasts) {
    int taps = 0;
    // A blank picture stretched to 200 by 200 makes a target in the same place where the overlay
    // is tapped. It is added at order 20 and the overlay at 30, so the overlay lies above it.
    auto* target = stage::Button::create(res::kBlankSquare);
    target->setScale9Enabled(true);
    target->setContentSize({200, 200});
    target->setPosition(360, 640);
    target->addClickEventListener([&](stage::Ref*) { ++taps; });
    running()->addChild(target, 20);
    running()->addChild(ProgressLayer::create(2, "Still waiting"), 30);
    advance(0.5f);
    shot("waiting-overlay");
    tap({360, 640});
    EXPECT_EQ(taps, 0);
    // 0.5 and 1.9 make 2.4 s, which is the timeout of 2 s and some time for the overlay to go. Its
    // text appears after that, and the same tap now reaches the button.
    advance(1.9f);
    EXPECT_EQ(count<ProgressLayer>(), 0);
    EXPECT_NE(stage::Headless::findLabel("Still waiting"), nullptr);
    tap({360, 640});
    EXPECT_EQ(taps, 1);

    // A timeout of 0 means none: after 3 s the overlay is still there and its text has not been
    // shown. It goes when close() is called.
    auto* forever = ProgressLayer::create(0, "never shown");
    running()->addChild(forever, 30);
    advance(3);
    EXPECT_EQ(count<ProgressLayer>(), 1);
    EXPECT_EQ(stage::Headless::findLabel("never shown"), nullptr);
    forever->close();
    advance(0.35f);
    EXPECT_EQ(count<ProgressLayer>(), 0);
}
