/*
 * Takes UserDefault stores through writes, restarts, kills, damage and refusals, and judges them
 * by the values they read back, by isPersistent() and by the lines a LogCapture saw. A restart is
 * played by closing one store at the end of a scope and opening another on the same path. Where a
 * real kill, another user or a file size limit is needed, the SERVICE_PROBE program runs and
 * reports on its standard output. Helpers prepare the faults through SQLite or the file system,
 * mostly before the store under test opens.
 */
#include "services/UserDefault.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <random>

#include "TempDir.h"
#include "services/Files.h"
#include "services/Log.h"

namespace stage {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::Not;

std::string numbered(const char* prefix, int n) {
    std::string key = prefix;
    key += std::to_string(n);
    return key;
}

// Gives each test a fresh folder with a path for a store in it, but opens none. The folder must be
// declared before the path, whose initial value is made from it.
class Store : public ::testing::Test {
  protected:
    testing::TempDir dir;
    std::string path = dir.file("settings.sqlite3");

    // Lists what the store has moved out of its way, told by ".damaged-" in the name. An empty
    // result means that nothing was set aside.
    std::vector<fs::path> keptAside() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            if (entry.path().filename().string().find(".damaged-") != std::string::npos &&
                entry.path().extension() != ".sqlite3-journal") {
                found.push_back(entry.path());
            }
        }
        return found;
    }
};

TEST_F(Store, ValuesKeepTheirTypesAcrossARestart) {
    {
        UserDefault store(path);
        store.setBoolForKey("soundState", false);
        store.setIntegerForKey("COUNT_SAVE", -7);
        store.setDoubleForKey("AG", 30000.5);
        // The length is given because the text holds a zero byte: 14 characters, the zero and 4
        // more make 19. Without it the string would end at the zero.
        store.setStringForKey("SAVE_1", std::string("{\"history\":[]}\0tail", 19));
        // A key with a quote and SQL in it has to be stored as plain data; put into the
        // statement's text it would change the statement.
        store.setStringForKey("name'); DROP TABLE entries; --", "quoted");
        EXPECT_TRUE(store.isPersistent());
    }
    // The first store is closed by now, so these values can come from nowhere but the file.
    UserDefault store(path);
    EXPECT_FALSE(store.getBoolForKey("soundState", true));
    EXPECT_EQ(store.getIntegerForKey("COUNT_SAVE"), -7);
    EXPECT_EQ(store.getDoubleForKey("AG"), 30000.5);
    EXPECT_EQ(store.getStringForKey("SAVE_1"), std::string("{\"history\":[]}\0tail", 19));
    EXPECT_EQ(store.getStringForKey("name'); DROP TABLE entries; --"), "quoted");
}

// Long texts are read from the file when wanted; every way of changing one
// must leave what a read gives, in this run and the next, as it was written.
TEST_F(Store, ALongTextReadsAsWrittenThroughEveryChange) {
    // The zero byte lies behind 5000 characters, so a long text that is read back as a C string
    // would lose its last 5 bytes.
    const std::string first = std::string(5000, 'a') + std::string("\0tail", 5);
    const std::string second(3000, 'b');
    const std::string third(2000, 'c');
    {
        UserDefault store(path);
        store.setStringForKey("SAVE_1", first);
        EXPECT_EQ(store.getStringForKey("SAVE_1"), first);
        EXPECT_TRUE(store.hasKey("SAVE_1"));
        // A long text written as part of a group must read back just like one written alone.
        store.setValues({{"SAVE_2", second}, {"COUNT_SAVE", 2}});
        EXPECT_EQ(store.getValue("SAVE_2"), std::optional<UserDefault::Value>(second));
        // The entry goes from long to short and then to long again, so a remembered earlier text
        // would show up in one of the reads.
        store.setStringForKey("SAVE_1", "short");
        EXPECT_EQ(store.getStringForKey("SAVE_1"), "short");
        store.setStringForKey("SAVE_1", third);
        // An integer takes the place of a long text: the typed read finds 7, and the text read
        // must give its default and not the old text.
        store.setIntegerForKey("SAVE_2", 7);
        EXPECT_EQ(store.getIntegerForKey("SAVE_2"), 7);
        EXPECT_EQ(store.getStringForKey("SAVE_2", "none"), "none");
        store.setStringForKey("SAVE_3", first);
        // After the delete neither the key nor its long text may be found, here or after the
        // restart below.
        store.deleteValueForKey("SAVE_3");
        EXPECT_FALSE(store.hasKey("SAVE_3"));
        EXPECT_EQ(store.getStringForKey("SAVE_3", "none"), "none");
    }
    UserDefault store(path);
    EXPECT_EQ(store.getStringForKey("SAVE_1"), third);
    EXPECT_EQ(store.getIntegerForKey("SAVE_2"), 7);
    EXPECT_FALSE(store.hasKey("SAVE_3"));
    EXPECT_EQ(store.getIntegerForKey("COUNT_SAVE"), 2);
}

TEST_F(Store, ABoolAndAnIntReadAsEachOtherAndOtherMismatchesGiveTheDefault) {
    UserDefault store(path);
    store.setBoolForKey("flag", true);
    store.setIntegerForKey("two", 2);
    store.setIntegerForKey("zero", 0);
    store.setDoubleForKey("real", 1.0);
    store.setStringForKey("text", "1");

    // A stored true reads as 1, and a stored integer reads as true unless it is 0.
    EXPECT_EQ(store.getIntegerForKey("flag", 9), 1);
    EXPECT_TRUE(store.getBoolForKey("two", false));
    EXPECT_FALSE(store.getBoolForKey("zero", true));

    // The default 9 differs from the stored 1.0 and "1", so a read that converted them would be
    // noticed.
    EXPECT_EQ(store.getIntegerForKey("real", 9), 9);
    EXPECT_EQ(store.getIntegerForKey("text", 9), 9);
    EXPECT_TRUE(store.getBoolForKey("text", true));
    EXPECT_FALSE(store.getBoolForKey("real", false));
    EXPECT_EQ(store.getDoubleForKey("two", 0.25), 0.25);
    EXPECT_EQ(store.getStringForKey("two", "none"), "none");
    EXPECT_EQ(store.getStringForKey("absent", "none"), "none");
}

// An integer entry edited by hand to hold something no int can: the typed
// read gives its default rather than a cut-down number, and the value read as
// stored keeps the text for a reader that judges it.
TEST_F(Store, AnIntegerEntryThatHoldsNoIntIsKeptAsItsText) {
    {
        UserDefault store(path);
        // Written as integers first, so the entries carry that type, and the SQL below changes
        // nothing but their values.
        for (const char* key : {"wide", "word", "real", "lowest"}) store.setIntegerForKey(key, 1);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "UPDATE entries SET value = 5000000000 WHERE key = 'wide';"
                           "UPDATE entries SET value = 'abc' WHERE key = 'word';"
                           "UPDATE entries SET value = 2.5 WHERE key = 'real';"
                           "UPDATE entries SET value = -2147483648 WHERE key = 'lowest'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    UserDefault store(path);
    // 5000000000 is above the largest int, 2147483647. Cut down to 32 bits it would read as
    // 705032704, so the default 9 shows that it was not.
    EXPECT_EQ(store.getIntegerForKey("wide", 9), 9);
    EXPECT_EQ(store.getValue("wide"), UserDefault::Value(std::string("5000000000")));
    EXPECT_EQ(store.getValue("word"), UserDefault::Value(std::string("abc")));
    EXPECT_EQ(store.getValue("real"), UserDefault::Value(std::string("2.5")));
    // The smallest int is still an int, so the lower bound belongs to the accepted range.
    EXPECT_EQ(store.getIntegerForKey("lowest", 9), std::numeric_limits<int>::min());
    EXPECT_EQ(store.getValue("absent"), std::nullopt);
}

TEST_F(Store, AWriteReplacesTheTypeAndADeleteForgetsTheKey) {
    {
        UserDefault store(path);
        store.setStringForKey("msBg", "123");
        // The second write must replace the text and its type together; a type left behind would
        // make the integer read fail after the restart.
        store.setIntegerForKey("msBg", 5);
        store.setStringForKey("gone", "x");
        store.deleteValueForKey("gone");
    }
    UserDefault store(path);
    EXPECT_EQ(store.getIntegerForKey("msBg"), 5);
    EXPECT_EQ(store.getStringForKey("msBg", "default"), "default");
    EXPECT_FALSE(store.hasKey("gone"));
}

TEST_F(Store, TheProcessStoreLivesInTheWritableDirectoryUnlessAnotherPlaceIsChosen) {
    // The writable path and the chosen store are process-wide, so the test puts both back before
    // it ends.
    setWritablePath(dir.file("data"));
    EXPECT_EQ(UserDefault::defaultStorePath(), dir.file("data/settings.sqlite3"));
    UserDefault::useStoreAt(path);
    UserDefault::getInstance().setStringForKey("msBg", "1766999999000");
    // Choosing a store again must also replace the instance in use: the value written just before
    // is gone from the one without a file.
    UserDefault::useStoreAt("");
    EXPECT_EQ(UserDefault::getInstance().getStringForKey("msBg"), "");
    EXPECT_FALSE(UserDefault::getInstance().isPersistent());
    setWritablePath("");
    // A store opened directly on the path finds the value, so the shared instance did write to the
    // chosen file.
    EXPECT_EQ(UserDefault(path).getStringForKey("msBg"), "1766999999000");
}

TEST_F(Store, AStoreWithoutAFileKeepsValuesForItsLifeOnly) {
    UserDefault store("");
    store.setIntegerForKey("n", 3);
    EXPECT_EQ(store.getIntegerForKey("n"), 3);
    EXPECT_FALSE(store.isPersistent());
}

// What a writer that was killed may have left: every write that it reported
// finished, and at most the one it was making.
void expectCompletedWrites(UserDefault& store, int lastReported) {
    const int count = store.getIntegerForKey("count", -1);
    // The writer reports a step after its write returned, so a kill between the two leaves the
    // count one ahead of the last report.
    EXPECT_TRUE(count == lastReported || count == lastReported + 1) << count;
    for (int key = 0; key < 50; ++key) {
        // Finds the last step up to lastReported that wrote this key. With 123 reported, k30 was
        // last written at 123 - 43 = 80. With 10 reported, the remainder for k30 is -20, made 30
        // by the added 50, and 10 - 30 = -20 means that the key has not been written yet.
        int expected = lastReported - ((lastReported - key) % 50 + 50) % 50;
        if (expected < 0) continue;
        const std::string value = store.getStringForKey(numbered("k", key));
        // In the mode that writes one by one, the value goes before the count, so the key of the
        // next step may be new even when the count is not.
        const bool inFlight = (lastReported + 1) % 50 == key;
        if (inFlight && value == std::to_string(lastReported + 1)) continue;
        EXPECT_EQ(value, std::to_string(expected)) << "key k" << key;
    }
}

// Starts the probe writing in `mode` and kills it at random moments, twelve
// times; after each kill the store opens cleanly and `check` judges what the
// writer left, given the last step it reported.
template <class Check>
void killWriterRepeatedly(const std::string& path, const char* mode, Check check) {
    // The fixed seed repeats the chosen kill points, though the exact moment still depends on how
    // the processes are scheduled.
    std::mt19937 random(20261229);
    // Kept across the rounds, because each new writer goes on from the stored count rather than
    // from zero.
    int lastReported = -1;
    for (int round = 0; round < 12; ++round) {
        int toChild[2];
        ASSERT_EQ(pipe(toChild), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            dup2(toChild[1], STDOUT_FILENO);
            close(toChild[0]);
            execl(SERVICE_PROBE, SERVICE_PROBE, mode, path.c_str(), nullptr);
            // Reached only if the probe cannot be started; _exit ends the child without running
            // the test program's own cleanup.
            _exit(127);
        }
        // The parent must give up its copy of the writing end, or the read after the kill would
        // never meet the end of the pipe.
        close(toChild[1]);
        FILE* reports = fdopen(toChild[0], "r");
        const int killAfter = std::uniform_int_distribution<int>(1, 60)(random);
        int seen = 0;
        int reported = 0;
        while (seen < killAfter && std::fscanf(reports, "%d", &reported) == 1) {
            lastReported = reported;
            ++seen;
        }
        // Somewhere inside the next write, not at a report.
        usleep(std::uniform_int_distribution<unsigned>(0, 4000)(random));
        // SIGKILL cannot be caught, so the writer gets no chance to finish or to close the store.
        // Reports still in the pipe are read afterwards, since they count as completed writes.
        kill(child, SIGKILL);
        while (std::fscanf(reports, "%d", &reported) == 1) lastReported = reported;
        std::fclose(reports);
        int status = 0;
        // Once the child has been collected it no longer holds the store, so the store below can
        // own it.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        LogCapture capture;
        UserDefault store(path);
        EXPECT_TRUE(store.isPersistent());
        // An interrupted write is to be undone silently, without a message. The text behind the
        // check is evaluated on failure alone, when there is a line to take.
        EXPECT_TRUE(capture.lines().empty()) << capture.texts().front();
        ASSERT_GE(lastReported, 0);
        check(store, lastReported);
    }
}

TEST_F(Store, AKillAtAnyMomentLosesNoCompletedWrite) {
    killWriterRepeatedly(path, "write-until-killed", expectCompletedWrites);
    EXPECT_TRUE(keptAside().empty());
}

// A group written in one call is in the file whole or not at all: the count
// and the value of its step always agree, and no value of a later step shows.
TEST_F(Store, AKillLeavesAGroupOfWritesWholeOrNotAtAll) {
    killWriterRepeatedly(path, "write-together-until-killed", [](UserDefault& store, int last) {
        const int count = store.getIntegerForKey("count", -1);
        ASSERT_TRUE(count == last || count == last + 1) << count;
        // If the count is 51, k1 must hold "51" from the same group, and k2 must not hold "52"
        // from the group after it.
        EXPECT_EQ(store.getStringForKey(numbered("k", count % 50)), std::to_string(count));
        EXPECT_NE(store.getStringForKey(numbered("k", (count + 1) % 50)),
                  std::to_string(count + 1));
    });
    EXPECT_TRUE(keptAside().empty());
}

// One way to spoil a closed store file, with the name under which the test is listed.
struct Damage {
    const char* name;
    void (*apply)(const std::string& path);
};

// GoogleTest finds this function by the argument's type and prints the name where it would
// otherwise print the bytes of the struct.
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

// Replaces the whole file with 8192 bytes from a fixed seed, so the header is gone as well and the
// content is the same in each run.
void writeGarbage(const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::mt19937 random(7);
    for (int i = 0; i < 8192; ++i) out.put(static_cast<char>(random()));
}
// Leaves the start of the file as it was, so it still looks like a database whose later pages are
// missing.
void truncateToHalf(const std::string& path) {
    fs::resize_file(path, fs::file_size(path) / 2);
}
void truncateInsideTheHeader(const std::string& path) {
    // A SQLite header takes 100 bytes, so 60 cut it short.
    fs::resize_file(path, 60);
}

class DamagedStore : public Store, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStore, IsKeptAsideWithAClearMessageAndTheGameStartsFresh) {
    {
        UserDefault store(path);
        // 300 texts of 300 characters are 90000 bytes, enough for the file to have many pages to
        // lose.
        for (int i = 0; i < 300; ++i)
            store.setStringForKey(numbered("SAVE_", i), std::string(300, 'm'));
    }
    GetParam().apply(path);
    // Taken before the store opens again, to show later that the file set aside has the same size
    // as the damaged one.
    const auto damagedSize = fs::file_size(path);

    LogCapture capture;
    {
        UserDefault store(path);
        EXPECT_TRUE(store.isPersistent());
        EXPECT_FALSE(store.hasKey("SAVE_1"));
        // Writing to the fresh store shows that it has a working file and not just values in
        // memory; the reopening below reads it back.
        store.setBoolForKey("firstOpenApp", true);
    }
    ASSERT_EQ(capture.lines().size(), 1u);
    const std::string message = capture.texts().front();
    EXPECT_THAT(message, HasSubstr("damaged"));
    EXPECT_THAT(message, HasSubstr("fresh settings"));

    const auto aside = keptAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_THAT(message, HasSubstr(aside.front().string()));
    EXPECT_EQ(fs::file_size(aside.front()), damagedSize);

    // Forgets the expected message, so the last check judges the reopening alone.
    capture.clear();
    UserDefault reopened(path);
    EXPECT_TRUE(reopened.getBoolForKey("firstOpenApp"));
    EXPECT_TRUE(capture.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedStore,
    ::testing::Values(Damage{"Garbage", writeGarbage}, Damage{"TruncatedToHalf", truncateToHalf},
                      Damage{"TruncatedInsideTheHeader", truncateInsideTheHeader}),
    [](const auto& kind) { return std::string(kind.param.name); });

// A store that cannot hold settings whatever the disk: something other than a
// plain file where the store or its journal belongs, or a file whose tables
// were made by something else.
struct Unusable {
    const char* name;
    void (*make)(const std::string& path);
    // A part of the message that must name the true reason, up to SQLite's own wording where that
    // is given.
    const char* cause;
    const char* keptAsideAs;  // what the folder holds afterwards, beside the store
};

void PrintTo(const Unusable& kind, std::ostream* out) {
    *out << kind.name;
}

// Runs SQL on the file through a connection of its own, past the store. A failed open leaves this
// helper only, not the calling test, and freeing the error is harmless when there was none.
void runSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << error;
    sqlite3_free(error);
    sqlite3_close(db);
}

void makeDirectory(const std::string& path) {
    // The folder inside keeps the directory from being empty, so it could not be removed as an
    // empty one.
    fs::create_directories(fs::path(path) / "inside");
}
void makeJournalDirectory(const std::string& path) {
    // The temporary store is destroyed at the end of this statement, so the file is complete and
    // closed before the directory takes the journal's name.
    UserDefault(path).setStringForKey("Username", "Ann");
    fs::create_directories(path + "-journal");
}
void makeEntriesWithoutKeys(const std::string& path) {
    // There is neither a key nor a type column, so statements that name them cannot even be
    // prepared.
    runSql(path, "CREATE TABLE entries(name TEXT, value); INSERT INTO entries VALUES('WIN', 3)");
}
void makeEntriesWithoutAUniqueKey(const std::string& path) {
    // The columns fit, but nothing makes a key unique, so writing a key again would have no
    // earlier row to conflict with.
    runSql(path, "CREATE TABLE entries(key TEXT, type INTEGER, value)");
}
// Tables that take the store's statements but refuse what they write. Each
// holds a setting from before, which the fresh store does not have.
void makeEntriesWithAnIntegerKey(const std::string& path) {
    // A column that is an INTEGER PRIMARY KEY takes no text, so a key such as "WIN" is refused
    // with a datatype mismatch.
    runSql(path,
           "CREATE TABLE entries(key INTEGER PRIMARY KEY, type INTEGER NOT NULL, value);"
           "INSERT INTO entries VALUES(7, 4, 'Ann')");
}
void makeEntriesWithARequiredColumnMore(const std::string& path) {
    // The extra column has no default, so an insert that does not name it breaks its NOT NULL
    // rule.
    runSql(path,
           "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value, "
           "owner TEXT NOT NULL);"
           "INSERT INTO entries VALUES('Username', 4, 'Ann', 'me')");
}
void makeEntriesThatRefuseAType(const std::string& path) {
    // Integers and texts pass this check and real numbers do not, so the fault shows only when a
    // double is tried.
    runSql(path,
           "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
           "value CHECK(typeof(value) <> 'real')) WITHOUT ROWID;"
           "INSERT INTO entries VALUES('Username', 4, 'Ann')");
}
void makeStrictEntriesOfIntegers(const std::string& path) {
    // In a STRICT table an INTEGER column refuses text that is no number instead of storing it as
    // it is.
    runSql(path,
           "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
           "value INTEGER) STRICT;"
           "INSERT INTO entries VALUES('Username', 2, 1)");
}
void makeMetaWithARequiredColumnMore(const std::string& path) {
    // Starting from a sound store leaves the entries table right, so the meta table alone is at
    // fault.
    UserDefault(path).setStringForKey("Username", "Ann");
    runSql(path,
           "DROP TABLE meta; CREATE TABLE meta(name TEXT PRIMARY KEY NOT NULL, value, "
           "since INTEGER NOT NULL)");
}
void makeMetaOfAnotherShape(const std::string& path) {
    UserDefault(path).setStringForKey("Username", "Ann");
    runSql(path, "DROP TABLE meta; CREATE TABLE meta(version)");
}

// Objects added by hand to a sound store, which no trial write shows: they
// take a short row at the start and refuse, or quietly drop, a saved game.
void addToASoundStore(const std::string& path, const char* sql) {
    // The store makes its own tables first and is closed, so the added object is the one
    // difference from a sound file.
    UserDefault(path).setStringForKey("Username", "Ann");
    runSql(path, sql);
}
void makeAUniqueIndexOnValues(const std::string& path) {
    // With this index two keys cannot hold equal values, such as the same name saved twice, though
    // a first row goes in.
    addToASoundStore(path, "CREATE UNIQUE INDEX same ON entries(value)");
}
void makeATriggerThatIgnoresInserts(const std::string& path) {
    // The insert is skipped without an error, so the writer is told of success while no row is
    // there.
    addToASoundStore(path,
                     "CREATE TRIGGER t BEFORE INSERT ON entries BEGIN SELECT RAISE(IGNORE); END");
}
void makeATriggerThatDeletesNewRows(const std::string& path) {
    // The row goes in and is taken out within the same statement, again without an error.
    addToASoundStore(path,
                     "CREATE TRIGGER gone AFTER INSERT ON entries "
                     "BEGIN DELETE FROM entries WHERE key = new.key; END");
}
void makeATriggerOnSavesOnly(const std::string& path) {
    // Keys such as "Username" pass, and a key that starts with "SAVE_" is refused, so a trial
    // write under another name finds nothing wrong.
    addToASoundStore(path,
                     "CREATE TRIGGER saves BEFORE INSERT ON entries WHEN new.key LIKE 'SAVE_%' "
                     "BEGIN SELECT RAISE(ABORT, 'no saves'); END");
}
void makeAView(const std::string& path) {
    addToASoundStore(path, "CREATE VIEW names AS SELECT key FROM entries");
}
void makeATableMore(const std::string& path) {
    addToASoundStore(path, "CREATE TABLE notes(text)");
}
void makeEntriesThatTakeOnlyShortValues(const std::string& path) {
    // The limit lets "Ann" through and refuses a text of 300 characters or more, such as a saved
    // game.
    runSql(path,
           "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
           "value CHECK(length(value) < 300)) WITHOUT ROWID;"
           "INSERT INTO entries VALUES('Username', 4, 'Ann')");
}

class UnusableStore : public Store, public ::testing::WithParamInterface<Unusable> {};

TEST_P(UnusableStore, IsKeptAsideWithItsTrueCauseAndTheGameStartsFresh) {
    // Runs before the capture exists, so lines logged while the fault is prepared are not counted.
    GetParam().make(path);
    LogCapture capture;
    {
        UserDefault store(path);
        EXPECT_TRUE(store.isPersistent());
        // The setting that some of these files held must not appear, which shows that the game
        // starts from a new file and not from a repaired one.
        EXPECT_FALSE(store.hasKey("Username"));
        store.setIntegerForKey("WIN", 1);
    }
    ASSERT_EQ(capture.lines().size(), 1u);
    const std::string message = capture.texts().front();
    EXPECT_THAT(message, HasSubstr("cannot be used"));
    EXPECT_THAT(message, HasSubstr(GetParam().cause));
    EXPECT_THAT(message, HasSubstr("fresh settings"));
    // The disk is not at fault in these cases, so the message must not send the player looking
    // there.
    EXPECT_THAT(message, Not(HasSubstr("disk")));

    std::vector<std::string> aside;
    // Bare names are gathered, as the patterns are meant for them. More than one entry may have
    // been set aside, so it is enough that one of them matches.
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        if (name.find(".damaged-") != std::string::npos) aside.push_back(name);
    }
    ASSERT_FALSE(aside.empty());
    EXPECT_THAT(aside, Contains(ContainsRegex(GetParam().keptAsideAs)));
    // The message gives the name by the store's own path, even where the journal was the cause.
    EXPECT_THAT(message, HasSubstr("kept as " + path + ".damaged-"));

    capture.clear();
    UserDefault reopened(path);
    EXPECT_TRUE(reopened.isPersistent());
    EXPECT_EQ(reopened.getIntegerForKey("WIN"), 1);
    EXPECT_TRUE(capture.lines().empty());
}

// The patterns are anchored at the end: "sqlite3.damaged-" followed by digits and dashes fits the
// store itself, while the journal case asks for a name that ends in "-journal".
INSTANTIATE_TEST_SUITE_P(
    Kinds, UnusableStore,
    ::testing::Values(Unusable{"StoreIsADirectory", makeDirectory, "is a directory",
                               "sqlite3\\.damaged-[0-9-]*$"},
                      Unusable{"JournalIsADirectory", makeJournalDirectory,
                               "-journal is a directory", "damaged-[0-9-]*-journal$"},
                      Unusable{"EntriesWithoutKeys", makeEntriesWithoutKeys, "another shape",
                               "sqlite3\\.damaged-[0-9-]*$"},
                      Unusable{"EntriesWithoutAUniqueKey", makeEntriesWithoutAUniqueKey,
                               "another shape", "sqlite3\\.damaged-[0-9-]*$"},
                      Unusable{"MetaOfAnotherShape", makeMetaOfAnotherShape, "another shape",
                               "sqlite3\\.damaged-[0-9-]*$"},
                      Unusable{"EntriesWithAnIntegerKey", makeEntriesWithAnIntegerKey,
                               "another shape (datatype mismatch)", "sqlite3\\.damaged-[0-9-]*$"},
                      Unusable{"EntriesWithARequiredColumnMore", makeEntriesWithARequiredColumnMore,
                               "another shape (NOT NULL", "sqlite3\\.damaged-[0-9-]*$"},
                      Unusable{"EntriesThatRefuseAType", makeEntriesThatRefuseAType,
                               "another shape (CHECK", "sqlite3\\.damaged-[0-9-]*$"},
                      Unusable{"StrictEntriesOfIntegers", makeStrictEntriesOfIntegers,
                               "another shape (cannot store", "sqlite3\\.damaged-[0-9-]*$"},
                      Unusable{"MetaWithARequiredColumnMore", makeMetaWithARequiredColumnMore,
                               "another shape (NOT NULL", "sqlite3\\.damaged-[0-9-]*$"}),
    [](const auto& kind) { return std::string(kind.param.name); });

// Stores shaped by hand that take every trial write: objects added beside the
// game's tables, or a table of another definition.
INSTANTIATE_TEST_SUITE_P(
    AddedByHand, UnusableStore,
    ::testing::Values(
        Unusable{"AUniqueIndexOnValues", makeAUniqueIndexOnValues,
                 "another shape: an index same on entries", "sqlite3\\.damaged-[0-9-]*$"},
        Unusable{"ATriggerThatIgnoresInserts", makeATriggerThatIgnoresInserts,
                 "another shape: a trigger t on entries", "sqlite3\\.damaged-[0-9-]*$"},
        Unusable{"ATriggerThatDeletesNewRows", makeATriggerThatDeletesNewRows,
                 "another shape: a trigger gone on entries", "sqlite3\\.damaged-[0-9-]*$"},
        Unusable{"ATriggerOnSavesOnly", makeATriggerOnSavesOnly,
                 "another shape: a trigger saves on entries", "sqlite3\\.damaged-[0-9-]*$"},
        Unusable{"AView", makeAView, "another shape: a view names", "sqlite3\\.damaged-[0-9-]*$"},
        Unusable{"ATableMore", makeATableMore, "another shape: a table notes",
                 "sqlite3\\.damaged-[0-9-]*$"},
        Unusable{"EntriesThatTakeOnlyShortValues", makeEntriesThatTakeOnlyShortValues,
                 "another shape: the table entries is made as CREATE TABLE "
                 "entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                 "value CHECK(length(value) < 300)) WITHOUT ROWID",
                 "sqlite3\\.damaged-[0-9-]*$"}),
    [](const auto& kind) { return std::string(kind.param.name); });

// Two copies of the game on one store: the one that opened it first owns it,
// and the other starts from what the owner has saved but writes nothing, so
// neither overwrites the other's saved games or results.
TEST_F(Store, ASecondCopyStartsFromTheOwnersSettingsAndWritesNothing) {
    // Lives longer than both stores, so a line logged while they close would be counted too.
    LogCapture capture;
    {
        UserDefault first(path);
        first.setValues({{"COUNT_SAVE", 1}, {"SAVE_1", std::string("first copy's game")}});
        EXPECT_TRUE(capture.lines().empty());

        // Both stores live in this one process, so the owner has to be told from a second store
        // and not just from a second process.
        UserDefault second(path);
        EXPECT_FALSE(second.isPersistent());
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_THAT(capture.texts().front(), HasSubstr("another running copy"));
        EXPECT_THAT(capture.texts().front(), HasSubstr(path));
        EXPECT_EQ(second.getStringForKey("SAVE_1"), "first copy's game");
        // Both copies write the same keys with different texts, so the final read shows whose
        // write reached the file.
        second.setValues({{"COUNT_SAVE", 2}, {"SAVE_2", std::string("second copy's game")}});
        EXPECT_EQ(second.getIntegerForKey("COUNT_SAVE"), 2) << "kept in memory for its run";
        first.setValues({{"COUNT_SAVE", 2}, {"SAVE_2", std::string("first copy's next game")}});
        EXPECT_TRUE(first.isPersistent());
    }
    // Still the one line from opening: the second copy's writes and the closing of both add
    // nothing.
    EXPECT_EQ(capture.lines().size(), 1u);

    UserDefault next(path);
    EXPECT_TRUE(next.isPersistent()) << "the owner has closed the store";
    EXPECT_EQ(next.getIntegerForKey("COUNT_SAVE"), 2);
    EXPECT_EQ(next.getStringForKey("SAVE_2"), "first copy's next game");
    EXPECT_EQ(capture.lines().size(), 1u);
}

// The owner of the store may be killed; its lock goes with it, so the next
// copy owns the store and finds all that the owner committed.
TEST_F(Store, TheStoreOfAKilledOwnerIsFreeForTheNextCopy) {
    int toChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    const pid_t owner = fork();
    ASSERT_GE(owner, 0);
    if (owner == 0) {
        dup2(toChild[1], STDOUT_FILENO);
        close(toChild[0]);
        execl(SERVICE_PROBE, SERVICE_PROBE, "own-until-killed", path.c_str(), nullptr);
        _exit(127);
    }
    // With the parent's copy of the writing end closed, a probe that fails to start ends the loop
    // below instead of blocking it.
    close(toChild[1]);
    FILE* reports = fdopen(toChild[0], "r");
    int reported = -1;
    // Reads up to report 4, the last one the probe makes in this mode, or to the end of the pipe.
    while (reported < 4 && std::fscanf(reports, "%d", &reported) == 1) {
    }
    // From here on the owner is idle, so the second store below cannot meet a write in progress.
    ASSERT_EQ(reported, 4);
    {
        LogCapture capture;
        UserDefault second(path);
        EXPECT_FALSE(second.isPersistent());
        EXPECT_EQ(second.getIntegerForKey("count", -1), 4);
        EXPECT_TRUE(capture.containsPart("another running copy"));
        // The final check for 4 would find -100 if this write had reached the file.
        second.setIntegerForKey("count", -100);
    }
    kill(owner, SIGKILL);
    std::fclose(reports);
    int status = 0;
    // The owner must be gone before the next store opens, or its lock might still be held.
    waitpid(owner, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    LogCapture capture;
    UserDefault next(path);
    EXPECT_TRUE(next.isPersistent());
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(next.getIntegerForKey("count", -1), 4);
}

// The probe acts as an unprivileged user when the tests run as root, and that
// user must reach the store's folder, or it would fail for that reason instead
// of the one under test. The folders above the test's own belong to whoever
// runs the tests and stay as they are: as root, the probe's folder is made in
// the system's temporary folder, which every user may enter. Any other user's
// probe keeps that user, and the test's own temporary folder serves.
fs::path whereTheProbeReaches() {
    return ::geteuid() == 0 ? fs::path(P_tmpdir) : fs::temp_directory_path();
}

// Runs the probe to its end and returns what it printed; a failing exit status fails the test. The
// arguments join a shell command unquoted, so they must hold no spaces or shell characters.
// Standard error is dropped, as the probe repeats its captured lines on standard output.
std::string runProbe(const std::string& arguments) {
    const std::string command = std::string(SERVICE_PROBE) + " " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    EXPECT_EQ(pclose(pipe), 0) << output;
    return output;
}

// Searches on from one character past the last match, so "log: a" and "log: b" in one text count
// as 2.
int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(Store, AReadOnlyPlaceGivesOneMessageAndTheGameGoesOnFromMemory) {
    const testing::TempDir shared(whereTheProbeReaches());
    const std::string probed = shared.file("settings.sqlite3");
    {
        // Written while the place still takes writes, so there is a setting that the probe must
        // leave as it is.
        UserDefault store(probed);
        store.setStringForKey("Username", "kept from before");
    }
    // The directory and the file are read-only for everyone: the probe keeps
    // the test's own user, or runs as an unprivileged one when started by root,
    // who would otherwise write anyway.
    const auto readAndEnter = fs::perms::owner_read | fs::perms::owner_exec |
                              fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(shared.path(), readAndEnter);
    fs::permissions(probed, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string output = runProbe("as-nobody " + probed);
    // Writing is allowed again before the store below opens, so its result speaks of the file and
    // not of the permissions.
    fs::permissions(shared.path(), fs::perms::owner_all);
    fs::permissions(probed, fs::perms::owner_read | fs::perms::owner_write);
    // The 200 values read as written although none could be saved, so they come from memory, and
    // so does "after".
    EXPECT_THAT(output, HasSubstr("persistent=0 after=kept intact=200"));
    EXPECT_EQ(countOf(output, "log: "), 1) << output;
    EXPECT_THAT(output, HasSubstr("cannot be saved"));
    EXPECT_THAT(output, HasSubstr("in memory"));

    UserDefault store(probed);
    EXPECT_EQ(store.getStringForKey("Username"), "kept from before");
    EXPECT_FALSE(store.hasKey("after"));
}

// A lock file that is a link to nothing: no copy can take the lock or see it
// held, so none may write; the link is left as it stands and nothing is made
// where it points, whether or not its folder is there.
TEST_F(Store, WithALockFileThatLinksToNothingTheStoreIsOnlyRead) {
    // The first target lies in a folder that does not exist and the second in one that does, where
    // opening through the link could create the file.
    for (const char* target : {"unmounted/settings.sqlite3.lock", "elsewhere.lock"}) {
        SCOPED_TRACE(target);
        { UserDefault(path).setStringForKey("Username", "Ann"); }
        // The store made a lock file of its own when it was opened above; the link takes its
        // place.
        fs::remove(path + ".lock");
        fs::create_symlink(dir.file(target), path + ".lock");
        {
            LogCapture capture;
            UserDefault store(path);
            EXPECT_FALSE(store.isPersistent());
            EXPECT_EQ(store.getStringForKey("Username"), "Ann");
            store.setStringForKey("Username", "Bob");
            EXPECT_EQ(store.getStringForKey("Username"), "Bob") << "kept in memory for its run";
            ASSERT_EQ(capture.lines().size(), 1u);
            const std::string message = capture.texts().front();
            EXPECT_THAT(message, HasSubstr("lock file " + path + ".lock"));
            EXPECT_THAT(message, HasSubstr("link to " + dir.file(target)));
            EXPECT_THAT(message, HasSubstr("in memory"));
        }
        // symlink_status looks at the link itself; a check that followed it would report a missing
        // file.
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path + ".lock")));
        EXPECT_FALSE(fs::exists(dir.file(target)));
        fs::remove(path + ".lock");
        // With the link gone the file still says "Ann", so "Bob" was kept in memory alone.
        EXPECT_EQ(UserDefault(path).getStringForKey("Username"), "Ann");
    }
}

// A lock file that this user cannot open: the store is only read, even where
// the store file itself would take writes.
TEST_F(Store, WithALockFileThatCannotBeOpenedTheStoreIsOnlyRead) {
    const testing::TempDir shared(whereTheProbeReaches());
    const std::string probed = shared.file("settings.sqlite3");
    {
        UserDefault store(probed);
        store.setStringForKey("Username", "kept from before");
    }
    // The folder and the store are opened to everyone, so the lock file remains the one thing that
    // can stop the probe from writing.
    fs::permissions(shared.path(), fs::perms::all);
    fs::permissions(probed, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::group_write | fs::perms::others_read |
                                fs::perms::others_write);
    fs::permissions(probed + ".lock", fs::perms::none);
    const std::string output = runProbe("as-nobody " + probed);
    // The test opens the same store below and needs the lock file for itself.
    fs::permissions(probed + ".lock", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_THAT(output, HasSubstr("persistent=0 after=kept intact=200"));
    EXPECT_EQ(countOf(output, "log: "), 1) << output;
    EXPECT_THAT(output, HasSubstr("its lock file " + probed + ".lock cannot be opened"));
    EXPECT_THAT(output, Not(HasSubstr("disk")));

    UserDefault store(probed);
    EXPECT_EQ(store.getStringForKey("Username"), "kept from before");
    EXPECT_FALSE(store.hasKey("after"));
}

TEST_F(Store, AnEmptyReadOnlyFolderIsNamedAsTheCause) {
    const testing::TempDir shared(whereTheProbeReaches());
    const std::string probed = shared.file("settings.sqlite3");
    fs::permissions(shared.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                       fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    const std::string output = runProbe("as-nobody " + probed);
    fs::permissions(shared.path(), fs::perms::owner_all);
    EXPECT_THAT(output, HasSubstr("persistent=0 after=kept intact=200"));
    EXPECT_EQ(countOf(output, "log: "), 1) << output;
    EXPECT_THAT(output, HasSubstr("the folder " + shared.path().string() + " is read-only"));
    EXPECT_THAT(output, Not(HasSubstr("No such file")));
    // Nothing was left behind, neither a store nor a lock file.
    EXPECT_TRUE(fs::is_empty(shared.path()));
}

// A store that is a link to nothing may point at a drive that is not mounted:
// the message says so, and the link stays, with nothing made where it points.
TEST_F(Store, AStoreThatLinksToNothingIsNamedAndLeftAsItStands) {
    for (const char* target : {"unmounted/settings.sqlite3", "elsewhere.sqlite3"}) {
        SCOPED_TRACE(target);
        // Clears the link of the round before; in the first round there is nothing to remove,
        // which is no error.
        fs::remove(path);
        fs::create_symlink(dir.file(target), path);
        {
            LogCapture capture;
            UserDefault store(path);
            EXPECT_FALSE(store.isPersistent());
            store.setStringForKey("Username", "Bob");
            EXPECT_EQ(store.getStringForKey("Username"), "Bob");
            ASSERT_EQ(capture.lines().size(), 1u);
            const std::string message = capture.texts().front();
            EXPECT_THAT(message, HasSubstr("cannot be saved to " + path));
            EXPECT_THAT(message, HasSubstr("link to " + dir.file(target) + ", which is not there"));
            EXPECT_THAT(message, Not(HasSubstr("disk")));
        }
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path)));
        EXPECT_FALSE(fs::exists(dir.file(target)));
        // The link was not moved aside as damaged either.
        EXPECT_TRUE(keptAside().empty());
    }
}

// Whether values are written one by one or in groups, a disk that fills up
// midway gives one message and the game goes on with every value in memory.
class FullDisk : public Store, public ::testing::WithParamInterface<const char*> {};

TEST_P(FullDisk, GivesOneMessageAndTheGameGoesOnFromMemory) {
    // The values come to 150 times 500 and 50 times 1500 bytes, 150000 in all, so a limit of 65536
    // bytes per file is reached partway through.
    const std::string output = runProbe(std::string(GetParam()) + " " + path + " 65536");
    EXPECT_THAT(output, HasSubstr("persistent=0 after=kept intact=200"));
    EXPECT_EQ(countOf(output, "log: "), 1) << output;
    EXPECT_THAT(output, HasSubstr("cannot be saved"));

    LogCapture capture;
    UserDefault store(path);
    // No limit holds in this process, so the store must open in order and without a message: the
    // refused write left the file sound.
    EXPECT_TRUE(store.isPersistent());
    EXPECT_TRUE(capture.lines().empty());
    // The first value is 500 characters long and was written well below the limit, even as part of
    // the first group of twenty.
    EXPECT_EQ(store.getStringForKey("big0"), std::string(500, 'x'));
}

// A write refused during the run for a reason that is not the disk names
// that reason; the run goes on from memory with every value.
TEST_F(Store, AWriteRefusedDuringTheRunNamesItsCause) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas below capture nothing and take the
        // path as their argument.
        void (*spoil)(const std::string& path);
        const char* cause;
    };
    const Case cases[] = {
        {"the file replaced",
         [](const std::string& file) {
             // After the rename the path names a new file with the same content, while the open
             // store still holds the old one.
             fs::copy_file(file, file + ".copy");
             fs::rename(file + ".copy", file);
         },
         "(attempt to write a readonly database): the file was moved or replaced while the game "
         "ran"},
        {"the file moved away", [](const std::string& file) { fs::rename(file, file + ".moved"); },
         "(attempt to write a readonly database): the file was moved or replaced while the game "
         "ran"},
        {"a unique index added",
         [](const std::string& file) {
             runSql(file, "CREATE UNIQUE INDEX same ON entries(value)");
         },
         "(UNIQUE constraint failed: entries.value): its tables refuse what the game writes"},
        {"a trigger added",
         [](const std::string& file) {
             runSql(file,
                    "CREATE TRIGGER saves BEFORE INSERT ON entries WHEN new.key LIKE 'SAVE_%' "
                    "BEGIN SELECT RAISE(ABORT, 'no saves'); END");
         },
         "(no saves): its tables refuse what the game writes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store of the case before was destroyed at the end of its round, so the folder can be
        // emptied and the next one starts anew.
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
        LogCapture capture;
        UserDefault store(path);
        // The return value tells whether the group was saved, so the store is known to work before
        // it is spoiled.
        EXPECT_TRUE(store.setValues({{"Username", std::string("Ann")}, {"COUNT_SAVE", 0}}));
        c.spoil(path);
        // The group puts "Ann" under a second key and uses a key that starts with "SAVE_", so it
        // breaks the unique index in one case and meets the trigger in another.
        EXPECT_FALSE(store.setValues({{"SAVE_1", std::string("Ann")}, {"COUNT_SAVE", 1}}));
        // A further write after the refusal must not add a second message.
        store.setStringForKey("after", "kept");
        EXPECT_FALSE(store.isPersistent());
        EXPECT_EQ(store.getStringForKey("SAVE_1"), "Ann");
        EXPECT_EQ(store.getIntegerForKey("COUNT_SAVE"), 1);
        ASSERT_EQ(capture.lines().size(), 1u);
        const std::string message = capture.texts().front();
        EXPECT_THAT(message, HasSubstr("cannot be saved to " + path + " " + c.cause));
        EXPECT_THAT(message, Not(HasSubstr("disk")));
    }
}

// A lock file or a store that is a loop of links leads nowhere, and never
// will: the message says so, not that what it points at is missing.
TEST_F(Store, ALinkThatGoesRoundInALoopIsNamedSo) {
    for (const std::string& file : {path + ".lock", path}) {
        SCOPED_TRACE(file);
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
        { UserDefault(path).setStringForKey("Username", "Ann"); }
        fs::remove(file);
        // The two links point at each other, so following either one leads back to it.
        fs::create_symlink(file + ".other", file);
        fs::create_symlink(file, file + ".other");
        LogCapture capture;
        UserDefault store(path);
        EXPECT_FALSE(store.isPersistent());
        ASSERT_EQ(capture.lines().size(), 1u);
        const std::string message = capture.texts().front();
        EXPECT_THAT(message, HasSubstr("link to " + file +
                                       ".other, and the links from there go round in a "
                                       "loop"));
        EXPECT_THAT(message, Not(HasSubstr("not there")));
        EXPECT_THAT(message, Not(HasSubstr("disk")));
        // With the loop at the lock file, the store can still be read and gives "Ann"; with the
        // loop at the store itself there is nothing to read.
        if (file != path) {
            EXPECT_THAT(message, HasSubstr("its lock file " + file + " cannot be opened"));
            EXPECT_EQ(store.getStringForKey("Username"), "Ann");
        }
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file)));
    }
}

// GoogleTest takes no hyphens in test names, so the modes are turned into names without them.
INSTANTIATE_TEST_SUITE_P(Writes, FullDisk, ::testing::Values("size-limit", "size-limit-together"),
                         [](const auto& kind) {
                             return std::string(kind.param) == "size-limit" ? "OneByOne"
                                                                            : "InGroups";
                         });

}  // namespace
}  // namespace stage
