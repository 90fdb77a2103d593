/*
 * Loads two JSON documents of texts at launch and answers text look-ups from them. The chosen
 * language's document is searched first and the packaged one second, so a key missing from a
 * stored translation still gets the packaged wording. CFS works on the shared instance and finds
 * texts only after loadLookupData has run.
 */
#include "app/ConfigLoader.h"

#include "app/StoreKeys.h"
#include "services/Files.h"
#include "services/Log.h"
#include "services/UserDefault.h"

namespace {

constexpr const char* kTextsMember = "ConfigClient";

// The texts object of a document; null for any other shape.
const json::Value* textsOf(const json::Document& doc) {
    return json::objectMember(doc, kTextsMember);
}

}  // namespace

ConfigLoader* ConfigLoader::getInstance() {
    static auto* const instance = new ConfigLoader();
    return instance;
}

void ConfigLoader::loadLookupData() {
    auto& store = stage::UserDefault::getInstance();
    // The language switch defaults to English, so this works on a first launch, before any setting
    // has been stored.
    const bool english = store.getBoolForKey(store_keys::kLanguageEnglish, true);
    std::string text = store.getStringForKey(
        english ? store_keys::kConfigTextEnglish : store_keys::kConfigTextHindi, "");
    const std::string packaged = stage::readPackagedText(kPackagedTexts);

    if (!packaged.empty()) json::parse(packaged, defaultDocument);
    // With nothing stored for the chosen language, the packaged text is parsed into both
    // documents.
    if (text.empty()) text = packaged;
    if (!text.empty()) {
        json::parse(text, mainDocument);
        stage::log("load text config success!");
    } else {
        stage::log("Content NULL!!!");
    }
}

std::string ConfigLoader::lookUp(const std::string& key) const {
    if (const json::Value* texts = textsOf(mainDocument)) {
        if (const json::Value* value = json::member(*texts, key)) return json::asString(*value);
    }
    // No packaged document was loaded, so a missing key gives an empty text here, not the "is
    // Missing" notice.
    if (defaultDocument.IsNull()) return {};
    const json::Value* texts = textsOf(defaultDocument);
    const json::Value* value = texts ? json::member(*texts, key) : nullptr;
    if (!value) return "Config key: " + key + " is Missing";
    return json::asString(*value);
}

std::string ConfigLoader::CFS(const std::string& key) {
    return getInstance()->lookUp(key);
}
