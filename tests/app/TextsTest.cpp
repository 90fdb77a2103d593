/*
 * Checks how a text key is looked up in two JSON documents: one stored in the user defaults per
 * language, and the packaged one as fallback. Documents are put in place first, loadLookupData
 * reads them, and CFS then answers from what was loaded. The tests tell apart an empty answer, a
 * "Missing" message and a real text.
 */
#include <gtest/gtest.h>

#include "app/ConfigLoader.h"
#include "services/UserDefault.h"
#include "support/ShellFixture.h"

namespace {

constexpr const char* kPackaged =
    R"({"ConfigClient":{"txt_yes":"Yes","txt_no":"No","txt_num_undo":"%d undos left",
        "txt_odd":42,"txt_null":null}})";

class Texts : public ShellTest {
  protected:
    std::string cfs(const char* key) { return ConfigLoader::CFS(key); }
    // Saves the raw text without checking that it is JSON, which lets the tests plant broken
    // documents.
    void store(const char* key, const std::string& text) {
        stage::UserDefault::getInstance().setStringForKey(key, text);
    }
};

}  // namespace

TEST_F(Texts, BeforeLoadingEveryLookupIsEmpty) {
    writePackaged(ConfigLoader::kPackagedTexts, kPackaged);
    // The packaged document exists but has not been loaded, and the answer is empty rather than
    // the "Missing" message.
    EXPECT_EQ(cfs("txt_yes"), "");
}

TEST_F(Texts, ThePackagedDocumentServesBothRolesWhenNothingIsStored) {
    writePackaged(ConfigLoader::kPackagedTexts, kPackaged);
    ConfigLoader::getInstance()->loadLookupData();
    EXPECT_TRUE(log->contains("load text config success!"));
    EXPECT_EQ(cfs("txt_yes"), "Yes");
    // Once a document is loaded, an absent key and a null value both give a message naming the
    // key, while a value that is not text, such as 42, gives an empty text.
    EXPECT_EQ(cfs("txt_absent"), "Config key: txt_absent is Missing");
    EXPECT_EQ(cfs("txt_null"), "Config key: txt_null is Missing");
    EXPECT_EQ(cfs("txt_odd"), "");
}

TEST_F(Texts, AStoredDocumentComesFirstAndThePackagedOneFillsItsGaps) {
    writePackaged(ConfigLoader::kPackagedTexts, kPackaged);
    store("config_text_en", R"({"ConfigClient":{"txt_yes":"Sure"}})");
    ConfigLoader::getInstance()->loadLookupData();
    EXPECT_EQ(cfs("txt_yes"), "Sure");
    EXPECT_EQ(cfs("txt_no"), "No");
}

TEST_F(Texts, TheSecondLanguageFallsBackToEnglishWhenNotStored) {
    writePackaged(ConfigLoader::kPackagedTexts, kPackaged);
    // With this switch off the stored English document is passed over, so the answer is the
    // packaged "Yes" and not "Sure".
    stage::UserDefault::getInstance().setBoolForKey("language_en", false);
    store("config_text_en", R"({"ConfigClient":{"txt_yes":"Sure"}})");
    ConfigLoader::getInstance()->loadLookupData();
    EXPECT_EQ(cfs("txt_yes"), "Yes");
}

TEST_F(Texts, WithoutAnyDocumentEveryLookupIsEmpty) {
    ConfigLoader::getInstance()->loadLookupData();
    EXPECT_TRUE(log->contains("Content NULL!!!"));
    EXPECT_EQ(cfs("txt_yes"), "");
}

TEST_F(Texts, DocumentsOfAnyShapeReadAsMissing) {
    // Each pair holds a stored document and the expected txt_yes. The first four offer no usable
    // group of texts, so the packaged document answers. In the last one the key exists with an
    // object as its value, which hides the packaged text and reads as empty.
    const std::pair<const char*, const char*> cases[] = {
        {"[1,2]", "Yes"},
        {"\"text\"", "Yes"},
        {R"({"ConfigClient":[1]})", "Yes"},
        {"{broken", "Yes"},
        {R"({"ConfigClient":{"txt_yes":{"nested":1}}})", ""},
    };
    for (const auto& [stored, yes] : cases) {
        // The reset comes before the writes, so each round starts without the previous round's
        // documents.
        resetShellState();
        writePackaged(ConfigLoader::kPackagedTexts, kPackaged);
        store("config_text_en", stored);
        ConfigLoader::getInstance()->loadLookupData();
        EXPECT_EQ(cfs("txt_yes"), yes) << stored;
        EXPECT_EQ(cfs("txt_no"), "No") << stored;
    }
    // A packaged document without texts still names what is missing.
    resetShellState();
    writePackaged(ConfigLoader::kPackagedTexts, "[]");
    store("config_text_en", "");
    ConfigLoader::getInstance()->loadLookupData();
    // A packaged document of the wrong shape still counts as loaded, so the message appears; with
    // no document at all the answer is empty.
    EXPECT_EQ(cfs("txt_yes"), "Config key: txt_yes is Missing");
}
