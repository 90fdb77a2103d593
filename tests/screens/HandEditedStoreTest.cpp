// The store file edited by hand with sqlite3 before the game starts on it:
// what it holds is outside input. An id, a time, a count or a text that no
// run of the game writes is brought into range or replaced, and the game that
// follows plays as on a sound store.
#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "app/GamePlayManager.h"
#include "app/GameUIManager.h"
#include "app/StoreKeys.h"
#include "game/ChessView.h"
#include "game/Player.h"
#include "game/SavedGameRecord.h"
#include "game/User.h"
#include "scene/Label.h"
#include "screens/PracticeView.h"
#include "screens/SavedView.h"
#include "services/Log.h"
#include "services/UserDefault.h"
#include "widgets/ListView.h"

namespace {

// The type numbers that the store's file records with each entry.
constexpr int kIntegerEntry = 2;
constexpr int kTextEntry = 4;
constexpr float kLobbySettles = 0.8f;
// The result of a game closes 6.2 s after the finish.
constexpr float kResultCloses = 6.5f;

stage::UserDefault& store() {
    return stage::UserDefault::getInstance();
}

class HandEditedStore : public ScreensTest {
  protected:
    void SetUp() override {
        std::random_device seed;
        folder_ = std::filesystem::temp_directory_path() /
                  ("velkor-edited-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(folder_);
        path_ = (folder_ / "settings.sqlite3").string();
        // An earlier run's profile: a name, so that no edit below makes this
        // a first start.
        stage::UserDefault(path_).setStringForKey(store_keys::kUsername, "Kept");
    }
    void TearDown() override {
        stop();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // Ends the running game, which closes the file.
    void stop() {
        game.reset();
        stage::UserDefault::useStoreAt("");
    }
    // Starts the game on the file, as a launch on the device would.
    void start() {
        stop();
        // No picture is taken here, so the screen is drawn small.
        game = std::make_unique<GameDriver>(VELKOR_PACKAGED_DIR, true, stage::Size(90, 160), path_);
        advance(kLobbySettles);
    }
    // Sets one entry of the closed file to an SQL literal (a number, or a
    // quoted text) with the type the file records for it.
    void edit(const std::string& key, int type, const std::string& literal) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        const std::string sql = "INSERT OR REPLACE INTO entries(key, type, value) VALUES('" + key +
                                "', " + std::to_string(type) + ", " + literal + ")";
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }
    // Writes entries into the closed file the way a run of the game would.
    template <class Write>
    void write(Write write) {
        stage::UserDefault file(path_);
        write(file);
    }
    // Log lines that report the stored value of this key.
    int reportsAbout(const std::string& key) {
        int n = 0;
        for (const std::string& line : game->log().texts()) {
            n += line.find("The stored \"" + key + "\"") != std::string::npos ? 1 : 0;
        }
        return n;
    }
    static User& user() { return *GamePlayManager::getInstance()->currentUser; }

  private:
    std::filesystem::path folder_;
    std::string path_;
};

}  // namespace

// Only an id of 0 used to be replaced: any other one below 1 made the sign-in
// fail, and a wider one was cut to some other id.
TEST_F(HandEditedStore, AnIdBelowOneOrNoIntIsReplacedAndTheGameIsPlayable) {
    for (const char* id : {"-2147483648", "5000000000", "'abc'", "-5"}) {
        SCOPED_TRACE(id);
        stop();
        edit(store_keys::kUserid, kIntegerEntry, id);
        edit(store_keys::kWIN, kIntegerEntry, "3");
        // As in a new process: nobody signed in.
        user().pid = 0;
        GamePlayManager::getInstance()->loggedIn = false;
        start();
        EXPECT_TRUE(GamePlayManager::getInstance()->loggedIn);
        EXPECT_FALSE(logged("Login Fail"));
        EXPECT_GE(user().pid, 1);
        EXPECT_LE(user().pid, 99999999);
        EXPECT_EQ(store().getIntegerForKey(store_keys::kUserid), user().pid)
            << "the new id is kept";
        EXPECT_EQ(user().name, "Kept");
        EXPECT_EQ(user().win, 3) << "a replaced id is no first start";
        EXPECT_EQ(reportsAbout(store_keys::kUserid), 1);
    }

    // On the id that replaced -5 the user has a seat, and both sides move.
    ASSERT_TRUE(game->startComputerGame("W", 180));
    ChessView* view = game->game();
    ASSERT_NE(view->myPlayer, nullptr);
    ASSERT_TRUE(game->play("e2e4"));
    const std::string afterMove = game->placement();
    EXPECT_NE(afterMove, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR");
    EXPECT_TRUE(game->waitFor([view] { return view->turnTeam == "W"; })) << "the computer moved";
    game->settle();
    EXPECT_NE(game->placement(), afterMove);
    game->advance(3);
    EXPECT_LT(view->myPlayer->getTime(), 180) << "the user's clock runs";
}

// A time in a form no run writes is read when it is one that the practice
// panel offers; any other falls back to three minutes, and the game's clocks
// start from it and run down.
TEST_F(HandEditedStore, AStoredTimeIsUsedOnlyWhenThePanelOffersIt) {
    struct Case {
        int type;
        const char* literal;
        int seconds;
    };
    for (const Case& c : {Case{kTextEntry, "'600'", 600}, Case{kIntegerEntry, "5000000000", 180},
                          Case{kIntegerEntry, "'abc'", 180}, Case{kIntegerEntry, "0", 180},
                          Case{kIntegerEntry, "-5", 180}}) {
        SCOPED_TRACE(c.literal);
        stop();
        edit(store_keys::kGameTime, c.type, c.literal);
        start();
        auto* panel = find<PracticeView>();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->gameTime, c.seconds);
        EXPECT_FALSE(logged("Time index error"));
        EXPECT_EQ(reportsAbout(store_keys::kGameTime), 1);
    }

    tapButton(text("txt_play"));
    ASSERT_TRUE(game->waitFor([this] {
        return game->game() && game->game()->viewMode == VIEW_PLAYING &&
               !stage::Director::getInstance()->isInTransition();
    }));
    ChessView* view = game->game();
    ASSERT_NE(view->myPlayer, nullptr);
    EXPECT_EQ(view->myPlayer->getTime(), 180);
    game->advance(2.5f);
    EXPECT_EQ(view->myPlayer->getTime(), 178);
    EXPECT_FALSE(game->isOver());
}

// A saved game goes to the first free number after the count, so a count
// that is absurd, negative, wider than an int or a text neither overflows
// nor makes the save take an earlier game's place. The lost game's records,
// stored at their limit, stay there.
TEST_F(HandEditedStore, ASaveAndALossOnAbsurdCountsKeepEveryEarlierGame) {
    const std::string first = SavedGameRecord::write({}, 1767000000);
    const std::string second = SavedGameRecord::write({}, 1767100000);
    struct Case {
        int type;
        const char* count;
        int savedAs;
    };
    for (const Case& c : {Case{kIntegerEntry, "2147483647", SavedGameRecord::kMaxSaved},
                          Case{kIntegerEntry, "4294967297", SavedGameRecord::kMaxSaved},
                          Case{kIntegerEntry, "-1", 3}, Case{kIntegerEntry, "'abc'", 3},
                          Case{kTextEntry, "'2'", 3}}) {
        SCOPED_TRACE(c.count);
        stop();
        write([&](stage::UserDefault& file) {
            file.setStringForKey(SavedGameRecord::recordKey(1), first);
            file.setStringForKey(SavedGameRecord::recordKey(2), second);
            file.deleteValueForKey(SavedGameRecord::recordKey(3));
            file.deleteValueForKey(SavedGameRecord::recordKey(SavedGameRecord::kMaxSaved));
        });
        edit(store_keys::kSavedGameCount, c.type, c.count);
        edit(store_keys::kLOSE, kIntegerEntry, "2147483647");
        edit(store_keys::kComputerWins, kIntegerEntry, "9999999999");
        start();

        // Saving on, then the game resigned: it is stored as the result closes.
        ASSERT_TRUE(game->startComputerGame("W", 180));
        ASSERT_TRUE(game->tapMenuEntry("txt_save_game"));
        ASSERT_TRUE(game->tapMenuEntry("txt_resign"));
        ASSERT_TRUE(game->answerDialogYes());
        ASSERT_TRUE(game->isOver());
        EXPECT_EQ(game->game()->myPlayer->lose, INT_MAX) << "the seat's record stops at the top";
        advance(kResultCloses);

        EXPECT_EQ(store().getIntegerForKey(store_keys::kSavedGameCount), c.savedAs);
        EXPECT_TRUE(store().hasKey(SavedGameRecord::recordKey(c.savedAs)));
        EXPECT_EQ(SavedGameRecord::load(1), first);
        EXPECT_EQ(SavedGameRecord::load(2), second);
        auto* list = find<stage::ListView>(SavedView::createPop()->contentLayout);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->getItems().size(), 3u);

        EXPECT_EQ(store().getIntegerForKey(store_keys::kLOSE), INT_MAX);
        EXPECT_EQ(store().getIntegerForKey(store_keys::kComputerWins), INT_MAX);
        EXPECT_EQ(reportsAbout(store_keys::kSavedGameCount), 1);
    }
}

// A count that is no sound number, or that is missing or has fallen behind
// the games stored, hides no saved game: the list and the next save take it
// from the games that are stored.
TEST_F(HandEditedStore, ACountThatIsNoSoundNumberIsTakenFromTheSavedGames) {
    const std::string record = SavedGameRecord::write({}, 1767000000);
    constexpr int kMissing = 0;
    constexpr int kUnknownType = 9;
    struct Case {
        int type;
        const char* count;
        // A count of a type this version does not know reads as a missing
        // one, and the line that says so is written once.
        int reports = 1;
    };
    for (const Case& c : {Case{kIntegerEntry, "-1"}, Case{kIntegerEntry, "-2147483648"},
                          Case{kIntegerEntry, "'abc'"}, Case{kTextEntry, "'none'"},
                          Case{kTextEntry, "'-5'"}, Case{kIntegerEntry, "NULL"}, Case{kMissing, ""},
                          Case{kTextEntry, "'2'"}, Case{kUnknownType, "4", 0}}) {
        SCOPED_TRACE(c.count);
        stop();
        write([&](stage::UserDefault& file) {
            for (int n : {1, 2, 4}) file.setStringForKey(SavedGameRecord::recordKey(n), record);
            file.deleteValueForKey(SavedGameRecord::recordKey(5));
            file.deleteValueForKey(store_keys::kSavedGameCount);
        });
        if (c.type != kMissing) edit(store_keys::kSavedGameCount, c.type, c.count);
        start();
        auto* list = find<stage::ListView>(SavedView::createPop()->contentLayout);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->getItems().size(), 3u);
        EXPECT_EQ(SavedGameRecord::count(), 4);
        EXPECT_EQ(SavedGameRecord::store(record).number, 5);
        EXPECT_EQ(reportsAbout(store_keys::kSavedGameCount), c.reports);
    }
}

// Laying out a megabyte of text would hold the list up for seconds; the row
// gets no more than its label can show, and no row's text reaches outside it.
TEST_F(HandEditedStore, ALongSaveTimeIsCutToWhatItsRowHolds) {
    const std::string normal = SavedGameRecord::write({}, 1767000000);
    const std::vector<std::string> dates = {std::string(1 << 20, '7'), std::string(400, 'W'),
                                            std::string(160, 'm'),
                                            [] {
                                                std::string words;
                                                while (words.size() < 300) words += "WWWWWW MMMM ";
                                                return words;
                                            }(),
                                            [] {
                                                std::string wide;  // three bytes a letter
                                                while (wide.size() < 300) wide += "\xE2\x96\x88";
                                                return wide;
                                            }()};
    write([&](stage::UserDefault& file) {
        int n = 0;
        for (const std::string& date : dates) {
            file.setStringForKey(SavedGameRecord::recordKey(++n),
                                 R"({"history":[],"dateTime":")" + date + R"("})");
        }
        file.setStringForKey(SavedGameRecord::recordKey(++n), normal);
        file.setIntegerForKey(store_keys::kSavedGameCount, n);
    });
    start();
    GameUIManager::getInstance()->showPopup(POPUP_SAVED);
    advance(kLobbySettles);
    auto* saved = dynamic_cast<SavedView*>(running()->getChildByTag(TAG_POPUP));
    ASSERT_NE(saved, nullptr);
    auto* list = find<stage::ListView>(saved->contentLayout);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItems().size(), dates.size() + 1);
    for (std::size_t i = 0; i < list->getItems().size(); ++i) {
        SCOPED_TRACE(i);
        stage::Widget* row = list->getItems()[i];
        const auto* label = find<stage::Label>(row);
        ASSERT_NE(label, nullptr);
        std::string shown = label->getString();
        if (i == dates.size()) {
            EXPECT_EQ(shown.size(), 24u) << "a save time as written is shown whole";
            continue;
        }
        ASSERT_GT(shown.size(), 3u);
        ASSERT_EQ(shown.substr(shown.size() - 3), "...");
        shown.resize(shown.size() - 3);
        EXPECT_LE(shown.size(), 160u);
        EXPECT_EQ(dates[i].compare(0, shown.size(), shown), 0) << "cut at a letter";
        // The label's box in the row's own coordinates.
        const stage::Size size = label->getContentSize();
        const stage::Vec2 at = label->getPosition();
        const stage::Vec2 anchor = label->getAnchorPoint();
        const float bottom = at.y - anchor.y * size.height;
        const float left = at.x - anchor.x * size.width;
        EXPECT_GE(bottom, 0);
        EXPECT_LE(bottom + size.height, row->getContentSize().height);
        EXPECT_GE(left, 0);
        EXPECT_LE(left + size.width, row->getContentSize().width);
        EXPECT_GE(label->getStringNumLines(), 2) << "as much as the row holds is shown";
    }
}
