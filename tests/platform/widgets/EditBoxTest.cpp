/*
 * Drives an edit box through simulated taps, typed text and key presses, then checks its text,
 * caret and editing state. The fixture puts a fresh box on the stage for each test and attaches a
 * delegate that writes callbacks to a shared log. Comparing the whole log checks both which events
 * fired and their order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../scene/StageFixture.h"
#include "scene/NineSliceSprite.h"
#include "widgets/Button.h"
#include "widgets/EditBox.h"

namespace stage::testing {
namespace {

class Recorder : public EditBoxDelegate {
  public:
    explicit Recorder(std::vector<std::string>& log) : log_(log) {}
    void editBoxEditingDidBegin(EditBox*) override { log_.emplace_back("begin"); }
    void editBoxReturn(EditBox* box) override { log_.push_back("return " + box->getText()); }

  private:
    std::vector<std::string>& log_;
};

class AnEditBox : public StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        box_ = EditBox::create(Size(400, 60), NineSliceSprite::create(kWhite));
        box_->setPosition(360, 640);
        box_->setFont(kFont, 30);
        box_->setPlaceHolder("name");
        box_->setDelegate(&recorder_);
        scene()->addChild(box_);
    }

    std::vector<std::string> log_;
    // Declared after log_ because it binds a reference to it, and members are constructed in
    // declaration order.
    Recorder recorder_{log_};
    EditBox* box_ = nullptr;
};

TEST_F(AnEditBox, TypingGoesInAtTheCaretAndCountsCharactersNotBytes) {
    stage().tap(Vec2(360, 640));
    ASSERT_TRUE(box_->isEditing());
    box_->setMaxLength(5);
    // The limit of 5 drops the "!" but keeps all six bytes of "héllo", so a byte count would fail
    // here.
    stage().typeText("h\xC3\xA9llo!");  // "héllo!": six characters, seven bytes
    EXPECT_EQ(box_->getText(), "h\xC3\xA9llo");
    EXPECT_EQ(box_->getCaretIndex(), 5);
    stage().pressKey(EditKey::LEFT);
    stage().pressKey(EditKey::LEFT);
    // Two LEFT presses moved the caret from 5 to 3, so this removes the first "l", at index 2.
    stage().pressKey(EditKey::BACKSPACE);
    EXPECT_EQ(box_->getText(), "h\xC3\xA9lo");
    EXPECT_EQ(box_->getCaretIndex(), 2);
    stage().typeText("L");
    EXPECT_EQ(box_->getText(), "h\xC3\xA9Llo");
    stage().pressKey(EditKey::HOME);
    stage().pressKey(EditKey::DELETE);
    EXPECT_EQ(box_->getText(), "\xC3\xA9Llo");
    stage().pressKey(EditKey::RETURN);
    EXPECT_FALSE(box_->isEditing());
    EXPECT_EQ(log_, (std::vector<std::string>{"begin", "return \xC3\xA9Llo"}));
}

TEST_F(AnEditBox, NumericModeTakesDigitsOnly) {
    box_->setInputMode(EditBox::InputMode::NUMERIC);
    stage().tap(Vec2(360, 640));
    stage().typeText("1a2.3-4");
    EXPECT_EQ(box_->getText(), "1234");
}

TEST_F(AnEditBox, ATapElsewhereEndsTheEditingBeforeThatTapActs) {
    Button* other = Button::create(kWhite);
    other->setPosition(100, 100);
    // Shares the delegate's log, so the click can be ordered against the box's return event.
    other->addClickEventListener([this](Ref*) { log_.emplace_back("other tapped"); });
    scene()->addChild(other);
    stage().tap(Vec2(360, 640));
    stage().typeText("ab");
    stage().tap(Vec2(100, 100));
    EXPECT_FALSE(box_->isEditing());
    EXPECT_EQ(log_, (std::vector<std::string>{"begin", "return ab", "other tapped"}));
    // Text typed now goes nowhere.
    stage().typeText("zz");
    EXPECT_EQ(box_->getText(), "ab");
}

TEST_F(AnEditBox, ThePlaceholderShowsOnlyWhileTheTextIsEmpty) {
    const auto placeholderShown = [this] {
        // A missing label and a hidden one both count as not shown; the null test must come first.
        return Headless::findLabel("name", box_) != nullptr &&
               Headless::findLabel("name", box_)->isVisible();
    };
    EXPECT_TRUE(placeholderShown());
    box_->setText("x");
    EXPECT_FALSE(placeholderShown());
    box_->setText("");
    EXPECT_TRUE(placeholderShown());
}

}  // namespace
}  // namespace stage::testing
