// The game killed at every disk sync of a finish and the save that follows:
// whatever moment the kill hits, the next start finds the result and the saved
// game each whole or not there, and never a saved game that its count hides.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/StoreKeys.h"
#include "game/SavedGameRecord.h"
#include "platform/services/TempDir.h"
#include "services/UserDefault.h"

namespace {

namespace fs = std::filesystem;

// The default value, not killed and no sync count, also stands for a failed run: the test rejects
// it both where it wants a complete run and where it wants a kill.
struct Outcome {
    bool killed = false;
    int syncs = -1;  // reported by a run that was not killed
};

// Runs the probe to the saved game or to its kill at `moment`.
Outcome playAndResign(const std::string& store, int moment) {
    int fromChild[2];
    if (pipe(fromChild) != 0) return {};
    const pid_t child = fork();
    if (child < 0) return {};
    if (child == 0) {
        dup2(fromChild[1], STDOUT_FILENO);
        close(fromChild[0]);
        const std::string at = std::to_string(moment);
        execl(GAME_STORE_PROBE, GAME_STORE_PROBE, store.c_str(), at.c_str(), nullptr);
        // Reached only if execl fails. _exit ends the child without running the exit handlers or
        // flushing the stdio buffers it inherited from the test process.
        _exit(127);
    }
    // The parent must drop its own write end, or a child killed before it reports would leave the
    // read below waiting for an end of file that never comes.
    close(fromChild[1]);
    FILE* output = fdopen(fromChild[0], "r");
    Outcome outcome;
    if (std::fscanf(output, "syncs %d", &outcome.syncs) != 1) outcome.syncs = -1;
    std::fclose(output);
    int status = 0;
    waitpid(child, &status, 0);
    // Only SIGKILL counts as the planned kill. Another signal or a non-zero exit voids the sync
    // count, so a crash is not taken for a complete run.
    outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (!outcome.killed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) outcome.syncs = -1;
    return outcome;
}

// A player who has saved two games before.
void seed(const std::string& store) {
    // Empties the whole folder around the store, so nothing an earlier run left beside it
    // survives. The store therefore needs a folder of its own.
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(fs::path(store).parent_path()))
        fs::remove_all(entry.path(), ignored);
    // The temporary UserDefault is gone at the end of this statement, before the probe is started
    // on the same file.
    stage::UserDefault(store).setValues(
        {{store_keys::kSavedGameCount, 2},
         {SavedGameRecord::recordKey(1), std::string("first game")},
         {SavedGameRecord::recordKey(2), std::string("second game")}});
}

struct Found {
    int losses = 0;
    int computerWins = 0;
    int count = 0;
    bool thirdGame = false;
};

Found whatTheNextStartFinds(const std::string& store) {
    stage::UserDefault found(store);
    EXPECT_TRUE(found.isPersistent());
    EXPECT_EQ(found.getStringForKey(SavedGameRecord::recordKey(1)), "first game");
    EXPECT_EQ(found.getStringForKey(SavedGameRecord::recordKey(2)), "second game");
    const std::string third = found.getStringForKey(SavedGameRecord::recordKey(3));
    // Number 3 is either absent or a record that parses into pictures; half a record fails here.
    EXPECT_TRUE(third.empty() || SavedGameRecord::pictures(third).has_value()) << third;
    return {found.getIntegerForKey("LOSE"), found.getIntegerForKey(store_keys::kComputerWins),
            found.getIntegerForKey(store_keys::kSavedGameCount), !third.empty()};
}

}  // namespace

TEST(KilledSave, AKillAtAnyDiskSyncOfAFinishAndSaveKeepsResultAndSaveWholeOrNotAtAll) {
    stage::testing::TempDir dir;
    const std::string store = dir.file("settings.sqlite3");

    seed(store);
    // Moment 0 runs to the end without a kill, and its sync count sets how far the loop below
    // goes.
    const Outcome whole = playAndResign(store, 0);
    ASSERT_FALSE(whole.killed);
    ASSERT_GT(whole.syncs, 0);
    const Found done = whatTheNextStartFinds(store);
    EXPECT_EQ(done.losses, 1);
    EXPECT_EQ(done.computerWins, 1);
    EXPECT_EQ(done.count, 3);
    EXPECT_TRUE(done.thirdGame);

    bool resultWithoutSave = false;
    // Two moments for each sync: a run that reports 4 syncs is repeated with moments 1 to 8, and
    // each of them must end in a kill.
    for (int moment = 1; moment <= 2 * whole.syncs; ++moment) {
        SCOPED_TRACE("killed at moment " + std::to_string(moment));
        seed(store);
        ASSERT_TRUE(playAndResign(store, moment).killed);
        const Found found = whatTheNextStartFinds(store);
        EXPECT_TRUE(found.losses == 0 || found.losses == 1) << found.losses;
        EXPECT_EQ(found.computerWins, found.losses) << "the result is one commit";
        // Three states of losses and count pass: 0 and 2 before the result, 1 and 2 between result
        // and save, 1 and 3 after both. A save without its result, 0 and 3, fails.
        ASSERT_TRUE(found.count == 2 || found.count == 3) << found.count;
        EXPECT_EQ(found.thirdGame, found.count == 3) << "the saved game and its count agree";
        EXPECT_TRUE(found.count == 2 || found.losses == 1) << "the save follows the result";
        // Remembers that the middle state was really met; otherwise the loop could pass without
        // ever testing the gap between the two commits.
        resultWithoutSave |= found.losses == 1 && found.count == 2;
    }
    EXPECT_TRUE(resultWithoutSave) << "some kill falls between the result and the save";
}
