// "Game saved." is said only of a game that is on the disk. When the store
// cannot write it (another copy owns the file, the lock cannot be had, the
// file was replaced, its tables refuse the write, the disk fills up or turns
// read-only) the game is kept for this run only and the player is told so;
// with no number left for it, that it was not saved. The next start shows
// what the player was told.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "SaveNote.h"
#include "app/StoreKeys.h"
#include "game/SavedGameRecord.h"
#include "platform/services/TempDir.h"
#include "screens/SavedView.h"
#include "services/Log.h"
#include "services/UserDefault.h"
#include "support/GameDriver.h"
#include "widgets/ListView.h"

namespace {

namespace fs = std::filesystem;

using save_note::kFoolsMate;
using save_note::kSkipped;
using save_note::kUntilSaved;

void runSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << error;
    sqlite3_free(error);
    sqlite3_close(db);
}

// What a way of spoiling the store does before the game starts, during the
// game, and to mend it before the next start.
struct Spoiler {
    std::function<void()> before = [] {};
    std::function<void()> during = [] {};
    std::function<void()> mend = [] {};
};

class SavedOnDisk : public ::testing::Test {
  protected:
    stage::testing::TempDir dir;
    std::string path = dir.file("settings.sqlite3");
    std::unique_ptr<GameDriver> game;

    void TearDown() override {
        game.reset();
        stage::UserDefault::useStoreAt("");
    }

    void start() {
        game.reset();
        game = std::make_unique<GameDriver>(VELKOR_PACKAGED_DIR, true, stage::Size(90, 160), path);
    }

    // Plays a game with saving on, spoiled as `spoiler` says, up to the save;
    // returns what the note at the save says.
    std::string playAndSave(const Spoiler& spoiler) {
        spoiler.before();
        start();
        if (!game->startTwoPlayerGame("Ann", "Bob")) return "no game";
        if (!game->tapMenuEntry("txt_save_game")) return "no saving";
        game->settle();
        spoiler.during();
        for (const char* move : kFoolsMate) {
            if (!game->play(move)) return std::string("refused ") + move;
        }
        game->advance(kUntilSaved);
        return save_note::shown();
    }

    // The rows of the saved games list after the game starts again.
    std::size_t listedAfterARestart() {
        start();
        const auto* list = dynamic_cast<const stage::ListView*>(stage::Headless::find(
            [](const stage::Node* node) { return dynamic_cast<const stage::ListView*>(node); },
            SavedView::createPop()->contentLayout));
        return list ? list->getItems().size() : 0;
    }
};

}  // namespace

TEST_F(SavedOnDisk, TheNoteSaysWhereTheGameIsKeptAndTheNextStartAgrees) {
    std::unique_ptr<stage::UserDefault> owner;
    const std::string lock = path + ".lock";
    struct Case {
        const char* name;
        Spoiler spoiler;
        const char* said;
        std::size_t listed;
        std::string cause;  // in the store's log line; empty: the store logs nothing
    };
    const Case cases[] = {
        {"sound", {}, "txt_game_save", 1, ""},
        {"a second copy",
         {[&] { owner = std::make_unique<stage::UserDefault>(path); }, [] {},
          [&] { owner.reset(); }},
         "txt_game_save_run",
         0,
         "in use by another running copy"},
        {"no lock",
         {[&] { fs::create_symlink(dir.file("unmounted/settings.sqlite3.lock"), lock); }, [] {},
          [&] { fs::remove(lock); }},
         "txt_game_save_run",
         0,
         "lock file " + lock + " cannot be made"},
        {"the file replaced",
         {[] {},
          [&] {
              fs::copy_file(path, path + ".copy");
              fs::rename(path + ".copy", path);
          },
          [] {}},
         "txt_game_save_run",
         0,
         "moved or replaced while the game ran"},
        {"tables that refuse",
         {[] {},
          [&] {
              runSql(path,
                     "CREATE TRIGGER refuse BEFORE INSERT ON entries WHEN new.key LIKE 'SAVE_%' "
                     "BEGIN SELECT RAISE(ABORT, 'saves refused'); END");
          },
          [&] { runSql(path, "DROP TRIGGER refuse"); }},
         "txt_game_save_run",
         0,
         "(saves refused): its tables refuse what the game writes"},
        {"no number left",
         {[&] {
              stage::UserDefault(path).setValues(
                  {{store_keys::kSavedGameCount, SavedGameRecord::kMaxSaved},
                   {SavedGameRecord::recordKey(SavedGameRecord::kMaxSaved),
                    std::string("earlier")}});
          },
          [] {}, [] {}},
         "txt_game_not_saved",
         1,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.reset();
        stage::UserDefault::useStoreAt("");
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());

        EXPECT_EQ(playAndSave(c.spoiler), c.said);
        if (c.cause.empty()) {
            EXPECT_FALSE(game->log().containsPart("in memory only"));
        } else {
            EXPECT_TRUE(game->log().containsPart(c.cause));
        }
        EXPECT_FALSE(game->log().containsPart("disk"));
        c.spoiler.mend();
        EXPECT_EQ(listedAfterARestart(), c.listed);
    }
    EXPECT_EQ(SavedGameRecord::load(SavedGameRecord::kMaxSaved), "earlier");
}

// A disk that fills up, and a data folder that turns read-only, during the
// game: the store says which, the game is kept for this run only, and the
// next start on the mended disk has no saved game.
TEST_F(SavedOnDisk, ADiskThatFillsOrTurnsReadOnlyDuringTheGameKeepsTheGameForThisRunOnly) {
    struct Case {
        const char* mode;
        const char* cause;
    };
    for (const Case& c : {Case{"full", "(database or disk is full): the disk is full or read-only"},
                          Case{"read-only", "/data is read-only"}}) {
        SCOPED_TRACE(c.mode);
        const std::string command = std::string(GAME_SPOILED_DISK_PROBE) + " " + c.mode + " " +
                                    dir.path().string() + " 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string said;
        std::string logged;
        int listed = -1;
        char line[4096];
        while (std::fgets(line, sizeof line, pipe)) {
            const std::string text = line;
            if (text.rfind("said ", 0) == 0) said = text.substr(5, text.size() - 6);
            if (text.rfind("log ", 0) == 0) logged += text;
            if (text.rfind("listed ", 0) == 0) listed = std::stoi(text.substr(7));
        }
        const int status = pclose(pipe);
        if (WIFEXITED(status) && WEXITSTATUS(status) == kSkipped) {
            GTEST_SKIP() << "no mount namespace can be had here";
        }
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << logged;
        EXPECT_EQ(said, "txt_game_save_run");
        EXPECT_NE(logged.find(c.cause), std::string::npos) << logged;
        EXPECT_NE(logged.find("kept as number 1 for this run only"), std::string::npos) << logged;
        EXPECT_EQ(listed, 0);
    }
}
