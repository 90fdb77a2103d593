// The host's side of the chess engine: start-up, the per-game options, the
// search, the computer's move with its think time, the hint and the engine's
// hand-over calls.

#include <array>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include <sstream>

#include "app/GamePlayManager.h"
#include "app/StoreKeys.h"
#include "board/ChessBoard.h"
#include "board/PGNUtil.h"
#include "gameplay/src_ai/engine_start.h"
#include "gameplay/src_ai/search.h"
#include "gameplay/src_ai/thread.h"
#include "gameplay/src_ai/tt.h"
#include "gameplay/src_ai/uci.h"
#include "host/HostEvent.h"
#include "host/Local.h"
#include "network/SocketSend.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Scheduler.h"
#include "services/Clock.h"
#include "services/Log.h"
#include "services/Random.h"
#include "services/TaskPool.h"
#include "services/UserDefault.h"

namespace {

constexpr float kMoveMargin = 0.2f;
constexpr int kLastOrdinaryLevel = 18;
constexpr int kEarlyMoves = 5;

// One search at a time, whichever thread asks: the engine's threads, options
// and tables are shared by every search.
std::mutex& engineMutex() {
    static std::mutex mutex;
    return mutex;
}

// The engine options that a game installs: one row per level from 1 up, and
// the row of a game between two players on one device, whatever the level.
struct LevelOptionRow {
    int skill;
    int hash;
    int contempt;
    bool ponder;
};

struct LevelOptionTable {
    // Level by level from 1; the last row takes the option's lowest skill,
    // not its highest.
    static constexpr std::array<LevelOptionRow, kLastOrdinaryLevel> levels{{
        {0, 16, 12, false},
        {1, 16, 12, false},
        {2, 16, 12, false},
        {3, 16, 12, false},
        {3, 16, 12, false},
        {3, 16, 12, false},
        {4, 16, 12, false},
        {5, 16, 12, false},
        {6, 16, 12, false},
        {7, 16, 12, false},
        {8, 16, 12, false},
        {9, 16, 12, false},
        {10, 16, 12, false},
        {11, 16, 12, false},
        {13, 16, 12, false},
        {18, 128, 0, true},
        {19, 128, 0, true},
        {0, 128, 0, true},
    }};
    static constexpr LevelOptionRow twoPlayers{7, 16, 12, false};

    // A level outside the table plays at the skill one below it, with the
    // other options of the ordinary levels.
    static constexpr LevelOptionRow forLevel(int level) {
        if (level < 1 || level > kLastOrdinaryLevel) return {level - 1, 16, 12, false};
        return levels[static_cast<std::size_t>(level - 1)];
    }
};

// The "go" argument of a search by level; each row covers a run of levels,
// and a level that no row covers searches with the empty argument.
struct LevelDepthRow {
    int firstLevel;
    int lastLevel;
    const char* go;
};

struct LevelDepthTable {
    static constexpr std::array<LevelDepthRow, 8> rows{{
        {1, 1, "depth 0"},
        {2, 2, "depth 2"},
        {3, 3, "depth 3"},
        {4, 4, "depth 4"},
        {5, 5, "depth 5"},
        {6, 7, "depth 6"},
        {8, 9, "depth 7"},
        {10, 20, "depth 8"},
    }};

    static std::string goFor(int level) {
        for (const LevelDepthRow& row : rows) {
            if (level >= row.firstLevel && level <= row.lastLevel) return row.go;
        }
        return {};
    }
};

// The pacing of the computer's moves in one game, in seconds: `early` for its
// first moves, `later` after them and `lowClock` once its clock shows
// `threshold` or less.
struct ThinkTimes {
    double early;
    double later;
    double lowClock;
    int threshold;
};

// The pacing by the game's length in whole minutes. On longer games the later
// think time is drawn afresh for every move from [laterFrom, laterTo).
struct ThinkTimeRow {
    int minutes;
    double early;
    double laterFrom;
    double laterTo;
    double lowClock;
    int threshold;
};

struct ThinkTimeTable {
    static constexpr std::array<ThinkTimeRow, 5> rows{{
        {1, 1, 1, 1, 1, 10},
        {3, 2, 3, 3, 1, 10},
        {5, 2, 5, 5, 1, 15},
        {10, 3, 7, 15, 1, 15},
        {15, 5, 10, 15, 1, 15},
    }};
    // Every other length; `minutes` is not read.
    static constexpr ThinkTimeRow otherLengths{0, 5, 10, 30, 1, 20};

    // With automatic moves the computer does not wait at all.
    static ThinkTimes forGame(int gameLength, bool autoMode) {
        const ThinkTimeRow* row = &otherLengths;
        for (const ThinkTimeRow& r : rows) {
            if (r.minutes == gameLength / 60) row = &r;
        }
        // Only a range draws a random number, so fixed rows leave the
        // random source as it was.
        const double later = row->laterTo > row->laterFrom
                                 ? stage::randomReal(row->laterFrom, row->laterTo)
                                 : row->laterFrom;
        ThinkTimes t{row->early, later, row->lowClock, row->threshold};
        if (autoMode) t.early = t.later = t.lowClock = 0;
        return t;
    }
};

}  // namespace

void Local::initAI() {
    log("Level AI %d",
        stage::UserDefault::getInstance().getIntegerForKey(store_keys::kGameLevel, 1));
    Engine::setHost(this);
    Engine::startUp();
}

void Local::AIConfig() {
    const std::lock_guard lock(engineMutex());
    Search::clear();
    TT.clear();
    Threads.clear();
    const LevelOptionRow o =
        againstComputer_ ? LevelOptionTable::forLevel(aiLevel) : LevelOptionTable::twoPlayers;
    Options["Skill Level"] << UCI::Option(o.skill, 0, 20);
    Options["Hash"] << UCI::Option(o.hash, 1, 2048);
    Options["Contempt"] << UCI::Option(o.contempt, -100, 100);
    Options["Ponder"] << UCI::Option(o.ponder);
    const bool autoMode = GamePlayManager::getInstance()->autoMode;
    Options["Minimum Thinking Time"] << UCI::Option(autoMode ? 0 : 20, 0, 5000);
}

std::string Local::goArgument() const {
    return LevelDepthTable::goFor(aiLevel);
}

LevelChoiceInput Local::searchSnapshot() const {
    LevelChoiceInput in;
    in.level = aiLevel;
    in.botTeam = getOpponent(getUserTeam());
    in.whitePrison = getSumPrisoner(kWhite);
    in.blackPrison = getSumPrisoner(kBlack);
    if (const ChessBoard* chessBoard = board()) {
        for (int x = 0; x < 8; ++x) {
            for (int y = 0; y < 8; ++y) {
                in.queenSquares[static_cast<size_t>(x) + 8 * static_cast<size_t>(y)] =
                    typeOfCode(chessBoard->boardMap[x][y]) == "Q";
            }
        }
    }
    return in;
}

std::pair<Move, Move> Local::findAIMove(const std::string& fen, const std::string& go,
                                        const LevelChoiceInput& snapshot,
                                        const std::atomic<bool>* cancelled) {
    const std::lock_guard lock(engineMutex());
    if (cancelled && *cancelled) return {MOVE_NONE, MOVE_NONE};
    Local* host = getInstance();
    host->suggestMove = MOVE_NONE;
    host->computerMove_ = MOVE_NONE;
    StateListPtr states = std::make_unique<std::deque<StateInfo>>(1);
    states->emplace_back();
    Position pos;
    try {
        pos.set(fen, false, &states->back(), Threads.main());
    } catch (const std::exception& error) {
        stage::log("Local: no search on the position %s: %s", fen.c_str(), error.what());
        return {MOVE_NONE, MOVE_NONE};
    }
    Threads.main()->levelInput = snapshot;
    std::istringstream args(go);
    UCI::findComputerMove(pos, args, states);
    Threads.main()->wait_for_search_finished();
    return {host->suggestMove.load(), host->computerMove_.load()};
}

void Local::rebuildPosition(const std::string& fen) {
    auto states = std::make_unique<std::deque<StateInfo>>(1);
    try {
        position_.set(fen, false, &states->back(), Threads.main());
    } catch (const std::exception& error) {
        // A position the engine cannot take (a set-up board without a king,
        // say): it is tried again from the board before the next search.
        stage::log("Local: the engine refused the position %s: %s", fen.c_str(), error.what());
        positionStale_ = true;
        return;
    }
    stateList_ = std::move(states);
    positionStale_ = false;
}

void Local::applyToPosition(const SquarePos& opos, const SquarePos& npos) {
    // A position the engine could not take waits for the board instead.
    if (positionStale_ || !stateList_) return;
    std::string text = opos + npos;
    const Move move = UCI::to_move(position_, text);
    if (move == MOVE_NONE) {
        // The board took the move; the engine is rebuilt from the board the
        // next time it is needed, once the board shows it.
        positionStale_ = true;
        stage::log("Local: the engine refused %s on %s", text.c_str(), position_.fen().c_str());
        return;
    }
    stateList_->emplace_back();
    position_.do_move(move, stateList_->back());
    stage::log("Level %d | FEN: %s", aiLevel, position_.fen().c_str());
}

std::string Local::engineFEN() const {
    return position_.fen();
}

void Local::updateFEN() {
    if (!board()) return;
    rebuildPosition(getFEN());
    undoPending_ = false;
}

void Local::startCountTime() {
    if (!stopwatch_) stopwatch_ = stage::Director::getInstance()->getScheduler()->getTime();
}

double Local::endCountTime() {
    if (!stopwatch_) return 0;
    const double elapsed = stage::Director::getInstance()->getScheduler()->getTime() - *stopwatch_;
    stopwatch_.reset();
    return elapsed;
}

void Local::AIMove() {
    if (!computerToMove()) return;
    if (positionStale_) updateFEN();
    if (positionStale_) {
        stage::log("Local: the computer has no position to search");
        return;
    }
    startCountTime();
    struct Job {
        std::string fen;
        std::string go;
        LevelChoiceInput snapshot;
        std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
        Move chosen = MOVE_NONE;
    };
    auto job = std::make_shared<Job>();
    searchCancel_ = job->cancelled;
    job->fen = position_.fen();
    job->go = goArgument();
    job->snapshot = searchSnapshot();
    const unsigned serial = gameSerial_;
    ++searchesInFlight_;
    stage::TaskPool::getInstance().enqueue(
        stage::TaskType::general,
        [job] {
            try {
                job->chosen =
                    findAIMove(job->fen, job->go, job->snapshot, job->cancelled.get()).second;
            } catch (const std::exception& error) {
                stage::log("Local: the computer's search failed: %s", error.what());
            }
        },
        [this, job, serial] {
            --searchesInFlight_;
            handleAIMove(serial, job->chosen);
        });
}

void Local::cancelSearch() {
    if (!searchCancel_) return;
    *searchCancel_ = true;
    searchCancel_.reset();
    // A search under way ends at its next check; its result is not used.
    if (searchesInFlight_ > 0) Threads.stop = true;
}

void Local::handleAIMove(unsigned serial, Move move) {
    // The game this search was for has ended, restarted or gone.
    if (serial != gameSerial_) return;
    if (!gameRunning() || !computerToMove()) {
        stopwatch_.reset();
        return;
    }
    stage::Scene* scene = tableScene();
    if (move == MOVE_NONE || !scene) {
        stopwatch_.reset();
        stage::log("Local: the engine found no move for the computer");
        return;
    }
    const std::string text = UCI::move(move, false);
    const SquarePos origin = text.substr(0, 2);
    const SquarePos destination = text.substr(2, 2);

    const TeamCode team = getOpponent(getUserTeam());
    const int seat = seatOfTeam(team);
    const int clock = clockOf(nameOfTeam(team));
    const double elapsed = endCountTime();
    const ThinkTimes t =
        ThinkTimeTable::forGame(gameLength_, GamePlayManager::getInstance()->autoMode);
    double think = seat >= 0 && seats_[seat].movesMade <= kEarlyMoves ? t.early
                   : clock <= t.threshold                             ? t.lowClock
                                                                      : t.later;
    think -= elapsed;
    if (clock > t.threshold && clock - think < t.threshold) think = clock - t.threshold;
    if (think < 0) think = 0;
    stage::log("Game time %d | Time bot %f | Time think %f |Move String %s | opos %s | npos %s",
               gameLength_, elapsed, think, text.c_str(), origin.c_str(), destination.c_str());

    scene->scheduleOnce(
        [this, serial, origin, destination](float) {
            if (serial != gameSerial_ || !gameRunning()) return;
            SocketSend::moveChess(PGNUtil::makePGNMove(origin, destination), teamToMove_);
        },
        static_cast<float>(think) + kMoveMargin, kMoveTimer);
}

void Local::handleSuggest() {
    if (!gameSettled() || computerToMove() || searchesInFlight_ > 0) return;
    const int left = counterOf(teamToMove_, SeatCounter::Hint);
    if (left <= 0) return;
    rebuildPosition(getFEN());
    if (positionStale_) return;
    const Move hint = findAIMove(position_.fen(), goArgument(), searchSnapshot()).first;
    if (hint == MOVE_NONE) {
        stage::log("Local: the engine found no hint");
        return;
    }
    setCounterOf(teamToMove_, SeatCounter::Hint, left - 1);
    const std::string text = UCI::move(hint, false);
    HostEvent event("suggest");
    event.add("PGNMove", PGNUtil::makePGNMove(text.substr(0, 2), text.substr(2, 2)))
        .add("time", left - 1);
    sendGamePacket(event.value());
}

void Local::handleUserAutoMove() {
    // No move while a promotion choice or an undo waits: the board does not
    // show a position to play on.
    if (!GamePlayManager::getInstance()->autoMode || !againstComputer_ || !gameSettled() ||
        getUserTeam() != teamToMove_ || searchesInFlight_ > 0) {
        return;
    }
    stage::Scene* scene = tableScene();
    if (!scene) return;
    rebuildPosition(getFEN());
    if (positionStale_) return;
    const Move best = findAIMove(position_.fen(), goArgument(), searchSnapshot()).first;
    if (best == MOVE_NONE) return;
    const std::string text = UCI::move(best, false);
    const unsigned serial = gameSerial_;
    scene->scheduleOnce(
        [this, serial, text](float) {
            if (serial != gameSerial_ || !gameRunning()) return;
            handleMove(PGNUtil::makePGNMove(text.substr(0, 2), text.substr(2, 2)), teamToMove_);
        },
        0, kMoveTimer);
}

void Local::log(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    stage::log("%s", line);
}

int Local::randomInt(int low, int high) {
    return stage::randomInt(low, high);
}

int64_t Local::nowMillis() {
    return stage::steadyMillis();
}

void Local::setSuggestMove(Move m) {
    suggestMove = m;
}

void Local::setBestMoveComputer(Move m) {
    computerMove_ = m;
}
