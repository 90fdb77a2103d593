/*
 * Fills a base popup with a centred message above a row of one or two buttons. createPop builds
 * the frame through initBase and then the content through buildView, which relies on the parts the
 * frame created. A tap on the dim layer closes through closeByUser, while a button closes through
 * popOut and so reports only through its own callback.
 */
#include "screens/PopupDialog2Btn.h"

#include "app/ResourcePaths.h"
#include "app/SoundManager.h"
#include "scene/Label.h"
#include "scene/Ref.h"
#include "screens/TitledButton.h"
#include "widgets/Button.h"
#include "widgets/Layout.h"

namespace {

constexpr float kMessageHeight = 200;
constexpr float kMessageFontSize = 35;
constexpr float kMessageWidthShare = 0.85f;
constexpr float kButtonWidthShare = 0.3f;
constexpr float kButtonHeightShare = 0.7f;
constexpr int kAreaZ = 2;
constexpr int kButtonZ = 4;
constexpr int kMessageZ = 6;

}  // namespace

PopupDialog2Btn* PopupDialog2Btn::createPop(const std::string& title, const std::string& message,
                                            const std::string& firstText,
                                            std::function<void()> onFirst,
                                            const std::string& secondText,
                                            std::function<void()> onSecond, bool closeOnClick) {
    auto* dialog = stage::make<PopupDialog2Btn>();
    if (!dialog) return nullptr;
    dialog->initBase(res::DIALOG_SIZE, title, true, true);
    dialog->buildView(message, firstText, std::move(onFirst), secondText, std::move(onSecond),
                      closeOnClick);
    return dialog;
}

// The message takes the top 200 of the content area and the buttons share the rest, so the area
// must be higher than that. An area of 800 by 500 wraps the text at 680 and leaves a row 300 high,
// with buttons of 240 by 210.
void PopupDialog2Btn::buildView(const std::string& message, const std::string& firstText,
                                std::function<void()> onFirst, const std::string& secondText,
                                std::function<void()> onSecond, bool closeOnClick) {
    // Closeable through the dim layer only.
    closeButton->setVisible(false);
    const stage::Size area = contentLayout->getContentSize();

    auto* messageArea = stage::Layout::create();
    messageArea->setAnchorPoint({0.5f, 1});
    messageArea->setContentSize({area.width, kMessageHeight});
    messageArea->setPosition(area.width / 2, area.height);
    contentLayout->addChild(messageArea, kAreaZ);

    auto* text = stage::Label::createWithTTF(message, res::kFontBold, kMessageFontSize);
    text->setHorizontalAlignment(stage::TextHAlignment::CENTER);
    text->setMaxLineWidth(area.width * kMessageWidthShare);
    text->setPosition(area.width / 2, kMessageHeight / 2);
    messageArea->addChild(text, kMessageZ);

    auto* row = stage::Layout::create();
    row->setAnchorPoint({0.5f, 0});
    row->setContentSize({area.width, area.height - kMessageHeight});
    row->setPosition(area.width / 2, 0);
    contentLayout->addChild(row, kAreaZ);
    const stage::Size rowSize = row->getContentSize();
    const stage::Size buttonSize{rowSize.width * kButtonWidthShare,
                                 rowSize.height * kButtonHeightShare};
    // An empty second text means a one-button dialog, and `onSecond` is then dropped unused.
    const bool two = !secondText.empty();

    // The references captured here are used only during this call. The listener inside outlives it
    // and therefore holds its own copies.
    auto addButton = [&](const char* image, const std::string& title, float x,
                         std::function<void()> onTap) {
        auto* button = screens::createSizedButton(image, buttonSize, title, res::kFontBold);
        button->setPosition(x, rowSize.height / 2);
        button->addClickEventListener([this, onTap = std::move(onTap), closeOnClick](stage::Ref*) {
            // The callback runs while the dialog is still open, and `this` is used after it, so it
            // must not destroy the dialog. Without closeOnClick the dialog stays, and a further
            // tap runs the callback again.
            onTap();
            SoundManager::getInstance()->btnClick();
            if (closeOnClick) popOut();
        });
        row->addChild(button, kButtonZ);
        return button;
    };
    // A single button stands in the middle. Two stand mirrored at a quarter and three quarters: in
    // a row 800 wide, at 200 and 800 - 200 = 600.
    const float firstX = rowSize.width * (two ? 0.25f : 0.5f);
    addButton(res::kButtonRed, firstText, firstX, std::move(onFirst));
    if (two) addButton(res::kButtonGreen, secondText, rowSize.width - firstX, std::move(onSecond));
}
