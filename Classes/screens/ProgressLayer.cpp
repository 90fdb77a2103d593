/*
 * Handles the timeout; an empty text closes the overlay without a toast.
 */
#include "screens/ProgressLayer.h"

#include "app/GameUIManager.h"

void ProgressLayer::timedOut() {
    const std::string text = text_;
    close();
    if (!text.empty()) GameUIManager::getInstance()->showToast(text);
}
