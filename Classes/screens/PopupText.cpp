/*
 * Lays out a text prompt whose height is computed before the panel exists, then tracks what its
 * confirm button will hand over. create measures the message, sizes the base panel and calls
 * buildView, which stacks the message, edit and button rows. inputText is the shared state: it
 * starts as the fallback text, editBoxReturn replaces it when editing ends, and the confirm
 * handler passes it to the callback.
 */
#include "screens/PopupText.h"

#include "app/ConfigLoader.h"
#include "app/FitText.h"
#include "app/ResourcePaths.h"
#include "app/SoundManager.h"
#include "scene/Label.h"
#include "scene/NineSliceSprite.h"
#include "scene/Ref.h"
#include "screens/FixedList.h"
#include "screens/TitledButton.h"
#include "widgets/Button.h"
#include "widgets/Layout.h"
#include "widgets/ListView.h"

namespace {

constexpr float kWidth = 689;
constexpr float kMessageFontSize = 35;
// Equals kMessageWidthShare of 649, which is 40 less than kWidth. The height measured in create
// matches the label shown in buildView when the content area is that wide, so change the widths
// together or the text may wrap into a different number of lines.
constexpr float kMessageMeasureWidth = 551.65f;
constexpr float kMessageWidthShare = 0.85f;
constexpr float kMessagePadding = 60;
constexpr float kEditRowWithMessage = 60;
constexpr float kEditRowAlone = 150;
constexpr float kButtonRowHeight = 90;
constexpr float kPanelExtra = 162;
constexpr float kBoxWidthShare = 0.85f;
constexpr float kBoxHeight = 60;
constexpr float kTextFontSize = 40;
constexpr float kPlaceholderFontSize = 30;
constexpr float kButtonWidthShare = 0.3f;
constexpr float kButtonHeight = 63;
constexpr int kListZ = 2;
constexpr int kButtonZ = 4;
constexpr int kFieldZ = 6;

stage::Label* messageLabel(const std::string& message, float width) {
    auto* label = stage::Label::createWithTTF(message, res::kFontBold, kMessageFontSize);
    label->setHorizontalAlignment(stage::TextHAlignment::CENTER);
    label->setMaxLineWidth(width);
    return label;
}

stage::Layout* rowOf(float width, float height) {
    auto* row = stage::Layout::create();
    row->setContentSize({width, height});
    return row;
}

}  // namespace

PopupText* PopupText::create(const std::string& title, const std::string& message,
                             const std::string& buttonText, ResultCallback onResult,
                             const std::string& initialText, stage::EditBox::InputMode mode,
                             bool closeOnOk) {
    float messageHeight = 0;
    if (!message.empty()) {
        messageHeight =
            messageLabel(message, kMessageMeasureWidth)->getContentSize().height + kMessagePadding;
    }
    const float editHeight = message.empty() ? kEditRowAlone : kEditRowWithMessage;
    // The rows built later add up to this height less kPanelExtra. Without a message it is 0 + 150
    // + 90 + 162 = 402; a message 50 high gives 110 + 60 + 90 + 162 = 422.
    const float panelHeight = messageHeight + editHeight + kButtonRowHeight + kPanelExtra;

    auto* popup = stage::make<PopupText>();

    if (!popup) return nullptr;
    popup->initBase({kWidth, panelHeight}, title, true, true);
    popup->buildView(message, buttonText, std::move(onResult), initialText, mode, closeOnOk);
    return popup;
}

void PopupText::buildView(const std::string& message, const std::string& buttonText,
                          ResultCallback onResult, const std::string& initialText,
                          stage::EditBox::InputMode mode, bool closeOnOk) {
    closeButton->setVisible(false);
    // Kept apart from inputText so that it can be restored whenever the box is left empty.
    placeholderText = initialText.empty() ? ConfigLoader::CFS("txt_touch_text") : initialText;
    const stage::Size area = contentLayout->getContentSize();
    auto* list = screens::createFixedList(area);
    contentLayout->addChild(list, kListZ);

    if (!message.empty()) {
        auto* label = messageLabel(message, area.width * kMessageWidthShare);
        auto* row = rowOf(area.width, label->getContentSize().height + kMessagePadding);
        label->setPosition(row->getContentSize().width / 2, row->getContentSize().height / 2);
        row->addChild(label, kFieldZ);
        list->pushBackCustomItem(row);
    }

    auto* editRow = rowOf(area.width, message.empty() ? kEditRowAlone : kEditRowWithMessage);
    auto* box = stage::EditBox::create({area.width * kBoxWidthShare, kBoxHeight},
                                       stage::NineSliceSprite::create(res::kBlankSquare));
    box->setPosition(editRow->getContentSize().width / 2, editRow->getContentSize().height / 2);
    box->setFont(res::kFontBold, kTextFontSize);
    box->setFontColor(stage::Color3B::BLACK);
    box->setTextHorizontalAlignment(stage::TextHAlignment::CENTER);
    // Confirming without touching the box must still yield a text, so the fallback is the first
    // value. It is shown as a placeholder in the same black as typed text, and typing starts from
    // an empty box.
    inputText = placeholderText;
    box->setPlaceHolder(inputText);
    box->setPlaceholderFontColor(stage::Color3B::BLACK);
    box->setPlaceholderFont(res::kFontBold, kPlaceholderFontSize);
    box->setMaxLength(kMaxLength);
    box->setInputMode(mode);
    box->setReturnType(stage::EditBox::KeyboardReturnType::DONE);
    box->setInputFlag(stage::EditBox::InputFlag::SENSITIVE);
    box->setDelegate(this);
    editRow->addChild(box, kFieldZ);
    list->pushBackCustomItem(editRow);

    auto* buttonRow = rowOf(area.width, kButtonRowHeight);
    auto* confirm =
        screens::createSizedButton(res::kButtonRed, {area.width * kButtonWidthShare, kButtonHeight},
                                   buttonText, res::kFontBold);
    confirm->setPosition(area.width / 2, kButtonRowHeight / 2);
    // onResult must hold a callable, since calling an empty std::function throws. popOut comes
    // last because the handler still uses the popup's members before it. With closeOnOk false the
    // panel stays open and a further tap calls onResult again.
    confirm->addClickEventListener([this, onResult = std::move(onResult), closeOnOk](stage::Ref*) {
        onResult(inputText);
        SoundManager::getInstance()->btnClick();
        if (closeOnOk) popOut();
    });
    buttonRow->addChild(confirm, kButtonZ);
    list->pushBackCustomItem(buttonRow);
}

void PopupText::editBoxReturn(stage::EditBox* box) {
    // With "Anna" as the fallback, typing "Bob" gives "Bob" and clearing the box gives "Anna"
    // again.
    inputText = box->getText().empty() ? placeholderText : box->getText();
}

void PopupText::editBoxTextChanged(stage::EditBox* box, const std::string& text) {
    // Adjusts the display alone; inputText waits for editBoxReturn.
    textfit::fitEditText(box, text, res::kFontBold, kTextFontSize);
}
