// Short runs of the soak and the monkey, and the checks that they rely on.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "board/Chess.h"
#include "board/ChessBoard.h"
#include "game/ChessView.h"
#include "game/Player.h"
#include "host/Local.h"
#include "soak/Soak.h"
#include "support/GameDriver.h"

namespace {

// Under the sanitizers every step is many times slower: the runs are cut down.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// Nested because a preprocessor without __has_feature could not evaluate the call, even behind a
// defined() test on the same line.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// A fresh driver, step log and figures for each test; the soak objects borrow them by reference,
// so the figures can still be read after a run has ended.
class SoakTest : public ::testing::Test {
  protected:
    void SetUp() override {
        driver = std::make_unique<GameDriver>(VELKOR_PACKAGED_DIR, false, stage::Size(90, 160));
        // The 120 seconds of real time are the longest gap between beats, not a limit on the whole
        // test.
        soak::startWatchdog(steps, 120);
    }
    void TearDown() override {
        // Stopped while the steps it reports from still exist, and before the driver goes.
        soak::stopWatchdog();
        driver.reset();
    }
    // Plays the plans in turn on one driver, adding up the figures. FAIL leaves only this
    // function: the remaining plans are dropped, but the calling test goes on to its own
    // expectations.
    void playGames(std::uint64_t seed, const std::vector<soak::GamePlan>& plans, int plies) {
        soak::GameSoak games(*driver, steps, figures);
        for (std::size_t i = 0; i < plans.size(); ++i) {
            // The report shows the run's seed and the game's index, while the game is played from
            // their sum: seed 101 with "game 3" is repeated by playing plan 3 with seed 104.
            steps.begin(seed, "game " + std::to_string(i));
            try {
                games.play(seed + i, plans[i], plies);
            } catch (const soak::Failure& failure) {
                FAIL() << steps.report(failure.what());
            }
        }
    }

    std::unique_ptr<GameDriver> driver;
    soak::Steps steps;
    soak::Figures figures;
};

// A range of computer levels, both ends included, and the seconds per side for its games.
struct Levels {
    int first;
    int last;
    int seconds;
};

class SoakLevels : public SoakTest, public ::testing::WithParamInterface<Levels> {};

}  // namespace

// Each level as both colours, a short game each, started from the practice
// panel and checked at every settled moment.
TEST_P(SoakLevels, GamesAgainstTheComputerHoldTogether) {
    std::vector<soak::GamePlan> plans;
    for (int level = GetParam().first; level <= GetParam().last; ++level) {
        // Sanitized runs play one colour a level, odd as White and even as Black, so levels 1 to 5
        // make five games instead of ten.
        if (!kSanitized || level % 2) plans.push_back({level, kWhite, GetParam().seconds});
        if (!kSanitized || level % 2 == 0) plans.push_back({level, kBlack, GetParam().seconds});
    }
    // The ranges start from seeds 101, 606 and 1111, far enough apart that no two games share a
    // seed.
    playGames(static_cast<std::uint64_t>(GetParam().first) * 101, plans, kSanitized ? 6 : 10);
    EXPECT_EQ(figures.games, static_cast<long>(plans.size()));
    // Counted over the whole run: ten games need at least eleven answers.
    EXPECT_GT(figures.computerAnswers, static_cast<long>(plans.size()))
        << "the computer answered in every game";
    EXPECT_GT(figures.checks, figures.plies / 2);
}

INSTANTIATE_TEST_SUITE_P(Soak, SoakLevels,
                         ::testing::Values(Levels{1, 5, 60}, Levels{6, 10, 180},
                                           Levels{11, 15, 60}),
                         [](const ::testing::TestParamInfo<Levels>& levels) {
                             return "Levels" + std::to_string(levels.param.first) + "To" +
                                    std::to_string(levels.param.last);
                         });

TEST_F(SoakTest, OneMinuteGamesStoreMovesWhileTheComputerThinks) {
    playGames(5, {{3, kWhite, 60}, {8, kBlack, 60}, {2, kWhite, 60}}, kSanitized ? 10 : 24);
    EXPECT_GT(figures.actions["stored_move"], 0) << "moves were stored during the computer's turn";
}

TEST_F(SoakTest, TwoPlayersAndALongerGameHoldTogether) {
    // In a five-minute game the computer thinks longer after its fifth move.
    playGames(11, {{0, kWhite, 60}, {0, kWhite, 900}, {4, kWhite, 300}}, kSanitized ? 14 : 18);
    EXPECT_EQ(figures.games, 3);
    // Level 0 has no computer, so at least seven answers must come from the third game.
    EXPECT_GT(figures.computerAnswers, 6);
}

TEST_F(SoakTest, TheMonkeyGetsAboutAndBreaksNothing) {
    const long kMonkeyEvents = kSanitized ? 1500 : 4000;
    // The same seed as the monkey's run below, so that a report can be replayed.
    steps.begin(3, "monkey");
    try {
        soak::Monkey(*driver, steps, figures).run(3, kMonkeyEvents);
    } catch (const soak::Failure& failure) {
        FAIL() << steps.report(failure.what());
    }
    EXPECT_EQ(figures.monkeyEvents, kMonkeyEvents);
    EXPECT_GT(figures.screens.size(), 3u) << figures.text();
}

// The settled-game check sees each kind of disagreement it is there for.
TEST_F(SoakTest, ThePositionCheckSeesEachDisagreement) {
    ASSERT_TRUE(driver->startTwoPlayerGame("Ann", "Bob", 600));
    ASSERT_TRUE(driver->play("e2e4"));
    ASSERT_TRUE(driver->play("d7d5"));
    ASSERT_TRUE(driver->play("e4d5"));
    driver->settle();
    // The position must agree before it is disturbed. Each fault below is then undone before the
    // next, so that a message found belongs to the fault just made.
    ASSERT_EQ(soak::checkPosition(*driver), "");

    ChessBoard& board = *driver->board();
    Chess* knight = board.findChess("g1");
    ASSERT_NE(knight, nullptr);
    const stage::Vec2 home = knight->getPosition();
    knight->setPosition(home + stage::Vec2(0, 12));
    EXPECT_NE(soak::checkPosition(*driver).find("rests at"), std::string::npos);
    knight->setPosition(home);

    // The square g1, counted from zero: file 6, rank 0. The knight itself stays, so only the map
    // is wrong.
    board.boardMap[6][0] = "";
    EXPECT_NE(soak::checkPosition(*driver).find("map"), std::string::npos);
    board.boardMap[6][0] = "NW";

    Player* white = driver->game()->getPlByTeam(kWhite);
    // White has taken one pawn, on d5; now none is shown for the one that is gone.
    white->subtractPrisoner("P");
    EXPECT_NE(soak::checkPosition(*driver).find("captured"), std::string::npos);
    white->addPrisoner("P");
    // The same total, but two pawns shown taken where one has gone.
    white->addPrisoner("P");
    // Offsets the extra pawn with a knight that White never took, so only a comparison by piece
    // type can tell.
    white->subtractPrisoner("N");
    const std::string byType = soak::checkPosition(*driver);
    EXPECT_NE(byType.find("by type"), std::string::npos) << byType;
    white->addPrisoner("N");
    white->subtractPrisoner("P");
    // Shows that every disturbance was fully undone.
    EXPECT_EQ(soak::checkPosition(*driver), "");
}
