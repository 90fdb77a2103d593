/*
 * Fits label texts to a width by measuring a real label, shortening its text and measuring again.
 * Both cutters share fitText() and differ in where the label comes from and whether the limit is
 * adjusted to the screen.
 */
#include <cstdio>

#include "app/GameApplication.h"
#include "app/StringUtil.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "services/Files.h"

namespace {

constexpr std::size_t kCutStep = 2;
constexpr const char* kCutMark = "..";

// Shortens the label's text by whole characters until it fits, then marks
// the cut; the mark is added after the fitting and not measured.
void fitText(stage::Label* label, float limit) {
    const std::string original = label->getString();
    std::string text = original;
    // The width is read from the label, so each shorter text must be set before the next test. The
    // loop also ends once fewer than two bytes remain, even if they are still too wide.
    while (label->getContentSize().width * label->getScaleX() > limit && text.size() >= kCutStep) {
        text = StringUtil::dropTail(text, kCutStep);
        label->setString(text);
    }
    if (text.size() != original.size()) label->setString(text + kCutMark);
}

}  // namespace

stage::Label* StringUtil::cutLabel(stage::Label* label, float maxWidth) {
    if (!label) return label;
    const float screenScale =
        stage::Director::getInstance()->getVisibleSize().width / GameApplication::kDesignWidth;
    // With a visible width of half the design width, a maxWidth of 100 becomes a limit of 200. A
    // scale of 0 would divide by zero, so maxWidth is then used as it is.
    fitText(label, screenScale > 0 ? maxWidth / screenScale : maxWidth);
    return label;
}

std::string StringUtil::cutStringNew(std::string s, float maxWidth, int fontSize, float scaleX) {
    char font[64];
    std::snprintf(font, sizeof font, "fonts/normal_%d.fnt", fontSize);
    if (!stage::packagedFileExists(font)) return s;
    // This label serves only to measure; its text is the result.
    stage::Label* label = stage::Label::createWithBMFont(font, s, stage::TextHAlignment::LEFT);
    if (!label) return s;
    label->setScaleX(scaleX);
    fitText(label, maxWidth);
    return label->getString();
}

// Folders are flattened into the file name: "img/a.png" becomes "img.a.png". No separator is put
// between the writable path and that name.
std::string StringUtil::getDownloadedResource(std::string path) {
    for (char& c : path) {
        if (c == '/') c = '.';
    }
    return stage::writablePath() + path;
}
