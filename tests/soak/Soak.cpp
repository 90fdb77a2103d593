/*
 * Plays the application through its own taps and keys, as whole random games or as loose monkey
 * input, and compares the screen with the host's state as it goes. A game follows a plan: it is
 * started through the practice panel, then a loop hands control to the user's turn, the computer's
 * turn or a single frame until the view stops playing. Random choices come from a seeded
 * generator, so a failing run is named by its seed. Faults are thrown as Failure, while Steps
 * keeps the latest steps for the report. Frames and events also send a beat to a watchdog thread,
 * which ends the process when the beats stop.
 */
#include "soak/Soak.h"

#include <cxxabi.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <typeinfo>
#include <vector>

#include "app/ConfigLoader.h"
#include "app/GamePlayManager.h"
#include "app/GameUIManager.h"
#include "app/ResourcePaths.h"
#include "app/StoreKeys.h"
#include "board/Chess.h"
#include "board/ChessBoard.h"
#include "game/ChessView.h"
#include "game/Player.h"
#include "game/PlayerView.h"
#include "host/Local.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Scheduler.h"
#include "scene/Sprite.h"
#include "screens/PopupFinish.h"
#include "screens/PracticeView.h"
#include "services/Random.h"
#include "services/UserDefault.h"
#include "support/GameDriver.h"
#include "widgets/Button.h"
#include "widgets/EditBox.h"

namespace soak {

namespace {

constexpr std::size_t kStepsKept = 80;
// The answer may land a frame or two after its timer is due: the frame that
// crosses the deadline, and the frame of the tap that started the turn.
constexpr double kFrameSlack = 0.05;
// Added to the table's think time to give the allowance. kFrameSlack comes on top only when an
// answer is judged, so a think time of 2 s fails after 2.25 s.
constexpr double kMoveMargin = 0.2;
// Real time that one computer search may take before the run counts as hung.
constexpr auto kLongestSearch = std::chrono::seconds(60);
// Game lengths in seconds, in the order of the panel's time buttons: startFromPanel() uses a
// position in this list as the index of the button to tap.
constexpr std::array<int, 9> kTimes = {60, 180, 300, 600, 900, 1500, 1800, 2700, 3600};

stage::Scheduler& scheduler() {
    return *stage::Director::getInstance()->getScheduler();
}

// Virtual time in seconds, as the scheduler counts it. It has nothing to do with realMillis(),
// which measures how long the run really takes.
double now() {
    return scheduler().getTime();
}

// A null widget gives false, so callers can pass a lookup's result directly. The walk up to the
// root is needed because a widget inside a hidden parent still reports itself as visible.
bool takesTaps(const stage::Widget* widget) {
    if (!widget || !widget->isTouchEnabled() || !widget->isEnabled()) return false;
    for (const stage::Node* node = widget; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

std::string typeName(const void* object, const std::type_info& type) {
    if (!object) return "-";
    int status = 0;
    // The demangler returns memory from malloc, so it is released with free. If demangling fails,
    // the raw type name is returned instead.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : type.name();
}

// The game scene when it is the one on screen.
ChessView* gameOnScreen(const GameDriver& driver) {
    ChessView* view = driver.game();
    // A game view that exists but is not the running scene counts as no game.
    if (!view || stage::Director::getInstance()->getRunningScene() != view) return nullptr;
    return view;
}

// Think time allowed to the computer, the search included, from the table of
// think times by game length: a few seconds early in the game, more later,
// one second on a low clock, and never past the clock's threshold.
double allowedThink(int gameSeconds, int movesMade, int clock) {
    struct Row {
        int minutes;
        double early, later, lowClock;
        int threshold;
    };
    static constexpr std::array<Row, 5> rows = {{
        {1, 1, 1, 1, 10},
        {3, 2, 3, 1, 10},
        {5, 2, 5, 1, 15},
        {10, 3, 15, 1, 15},
        {15, 5, 15, 1, 15},
    }};
    // The row for lengths missing from the table, such as 1500 or 3600 s. A game of 600 s is 10
    // minutes and takes the fourth row instead.
    Row row{0, 5, 30, 1, 20};
    for (const Row& r : rows) {
        if (r.minutes == gameSeconds / 60) row = r;
    }
    // The early value wins over the low clock: through the fifth move the clock is not looked at
    // here.
    double think = movesMade <= 5 ? row.early : clock <= row.threshold ? row.lowClock : row.later;
    // Cuts the think time so that the clock stops at the threshold. In a 10 minute game with 25 s
    // left after the opening, 15 s would leave 10, below the threshold of 15, so only 10 s are
    // allowed.
    if (clock > row.threshold && clock - think < row.threshold) think = clock - row.threshold;
    return std::max(0.0, think);
}

// An empty type counts the whole team.
int countTeam(const ChessBoard& board, const TeamCode& team, const std::string& type = {}) {
    int n = 0;
    for (const auto& piece : board.pieces) {
        if (piece->getTeam() == team && (type.empty() || piece->getType() == type)) ++n;
    }
    return n;
}

// Splits at white space, which for a FEN gives placement, side to move, castling rights, en
// passant square and the two move counters, in that order.
std::vector<std::string> fields(const std::string& fen) {
    std::istringstream in(fen);
    std::vector<std::string> out;
    for (std::string field; in >> field;) out.push_back(field);
    return out;
}

}  // namespace

// Compares four views of one position: the pieces, the board's map, the captured counts and the
// host with its engine. Faults are collected into one text, and an empty text means agreement. It
// expects a still board, since a sliding piece is not yet on its cell; callers test that first.
std::string checkPosition(GameDriver& driver) {
    ChessView* view = driver.game();
    ChessBoard* board = driver.board();
    if (!view || !board) return "no game on screen";
    std::ostringstream out;
    // Counting the filled cells finds a name left behind on an empty square. The loop below cannot
    // see that, because it visits only squares that pieces claim.
    int onMap = 0;
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) onMap += board->boardMap[x][y].empty() ? 0 : 1;
    }
    if (onMap != static_cast<int>(board->pieces.size())) {
        out << "map holds " << onMap << " pieces, board " << board->pieces.size() << "; ";
    }
    for (const auto& piece : board->pieces) {
        const SquarePos& pos = piece->getPos();
        // A position that is not two characters long has no square to look up, so the remaining
        // checks are skipped for this piece.
        if (pos.size() != 2) {
            out << piece->getName() << " stands nowhere; ";
            continue;
        }
        const auto [x, y] = ChessBoard::getPosXY(pos);
        if (board->boardMap[x][y] != piece->getName()) {
            out << piece->getName() << " on " << pos << " but the map has '"
                << board->boardMap[x][y] << "'; ";
        }
        if (piece->getParent() == nullptr)
            out << piece->getName() << " on " << pos << " is off the board; ";
        const stage::Vec2 at = piece->getPosition();
        const stage::Vec2 cell = board->getCellChessPos(pos);
        // Half a unit is allowed for rounding at the end of a slide.
        if (std::abs(at.x - cell.x) > 0.5f || std::abs(at.y - cell.y) > 0.5f) {
            out << piece->getName() << " of " << pos << " rests at (" << at.x << "," << at.y
                << ") not (" << cell.x << "," << cell.y << "); ";
        }
    }
    for (const TeamCode& team : {kWhite, kBlack}) {
        Player* seat = view->getPlByTeam(team);
        if (!seat || !seat->view) continue;
        const TeamCode other = team == kWhite ? kBlack : kWhite;
        // Each side starts with 16 pieces and a promotion does not change the total. With 14 black
        // pieces left, White's seat must show 2 captured.
        const int taken = 16 - countTeam(*board, other);
        if (seat->getSumPrisoner() != taken) {
            out << team << " shows " << seat->getSumPrisoner() << " captured, " << taken
                << " gone; ";
        }
        // By type: every pawn gone was taken or promoted, and each piece taken
        // beyond those missing from the start was a promoted pawn.
        const int pawnsGone = 8 - countTeam(*board, other, "P");
        const int pawnsTaken = seat->view->getNumPrison("P");
        int promotedTaken = 0;
        bool typesAgree = pawnsTaken <= pawnsGone;
        const std::array<std::pair<const char*, int>, 4> start = {
            {{"N", 2}, {"B", 2}, {"R", 2}, {"Q", 1}}};
        for (const auto& [type, count] : start) {
            // A promoted piece still on the board counts here too. With two black queens left and
            // none shown captured, this is 0 - (1 - 2) = 1, which is covered by the one pawn that
            // is gone but was not taken. A negative result means that a missing piece is not shown
            // as captured.
            const int beyond =
                seat->view->getNumPrison(type) - (count - countTeam(*board, other, type));
            typesAgree = typesAgree && beyond >= 0;
            promotedTaken += beyond;
        }
        typesAgree = typesAgree && promotedTaken <= pawnsGone - pawnsTaken;
        if (!typesAgree) {
            out << team << " shows captured by type";
            for (const char* type : {"P", "N", "B", "R", "Q"}) {
                out << " " << type << seat->view->getNumPrison(type) << "/"
                    << countTeam(*board, other, type);
            }
            out << " (shown/left on board); ";
        }
    }
    Local* host = Local::getInstance();
    const std::string placement = driver.placement();
    const std::vector<std::string> boardFen = fields(host->getFEN());
    if (boardFen.empty() || boardFen[0] != placement) {
        out << "host FEN " << host->getFEN() << " for board " << placement << "; ";
    }
    if (host->sideToMove() != view->turnTeam) {
        out << "host has " << host->sideToMove() << " to move, screen " << view->turnTeam << "; ";
    }
    if (!host->searching()) {
        // The engine's position belongs to a running search; read it only between searches.
        const std::vector<std::string> engine = fields(host->engineFEN());
        // Only the first four fields are compared, so differing move counters are no fault. The
        // size tests must come first, since std::equal reads four entries from both lists.
        const bool agree = engine.size() >= 4 && boardFen.size() >= 4 &&
                           std::equal(engine.begin(), engine.begin() + 4, boardFen.begin());
        if (!agree) out << "engine " << host->engineFEN() << " board " << host->getFEN() << "; ";
    }
    return out.str();
}

namespace {

// Whether the game on screen is still: no slide, no undo, no promotion under
// way, no piece or board action running.
bool gameStill(GameDriver& driver) {
    ChessView* view = gameOnScreen(driver);
    if (!view || view->viewMode != VIEW_PLAYING || view->isUndoing()) return false;
    // An open popup, such as the promotion choice, means the game is not still. play() then turns
    // to choosePromotion().
    if (view->getChildByTag(TAG_POPUP)) return false;
    ChessBoard* board = view->getBoard();
    if (!board->isMoveChessDone() || board->getNumberOfRunningActions() > 0) return false;
    for (const auto& piece : board->pieces) {
        if (piece->getNumberOfRunningActions() > 0) return false;
        // A pawn on the last rank waits for its piece: the player's choice, or
        // the host's for the computer a moment later.
        const int lastRank = piece->getTeam() == kWhite ? 7 : 0;
        // Ranks count from 0 here, so White's last rank is 7 and Black's is 0.
        if (piece->getType() == "P" && piece->getPosY() == lastRank) return false;
    }
    return !stage::Director::getInstance()->isInTransition();
}

// Real time of the latest beat in milliseconds, written by the thread that drives the game and
// read by the watchdog thread, hence atomic.
std::atomic<long long> lastBeat{0};
std::atomic<bool> watching{false};
std::unique_ptr<std::thread> watchdog;
// Not owned. Both the watchdog thread and the crash handler read it, and the handler stays
// installed after stopWatchdog(), so the Steps object has to outlive both.
const Steps* watchedSteps = nullptr;

long long realMillis() {
    // The steady clock does not jump when the system time is set. Its values mean something only
    // as differences.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void onCrash(int signal) {
    if (watchedSteps) {
        const std::string text = watchedSteps->report("signal " + std::to_string(signal));
        std::fwrite(text.data(), 1, text.size(), stderr);
    }
    // Restoring the default action and raising the signal again lets the process still die of it,
    // so whoever started the run sees the crash.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

// ---------------------------------------------------------------- steps

void Steps::begin(std::uint64_t seed, const std::string& what) {
    // Clears the old steps and the numbering, so a report never mixes two runs.
    seed_ = seed;
    what_ = what;
    recent_.clear();
    total_ = 0;
}

void Steps::add(const std::string& step) {
    // Numbers go on counting when old steps are dropped: after 100 steps the list holds 21 to 100,
    // and the report still says step 100.
    ++total_;
    recent_.push_back(std::to_string(total_) + " " + step);
    if (recent_.size() > kStepsKept) recent_.pop_front();
}

std::string Steps::report(const std::string& why) const {
    std::ostringstream out;
    out << "FAILED: " << why << "\n  seed " << seed_ << ", " << what_ << ", after step " << total_
        << "\n  last steps:\n";
    for (const std::string& step : recent_) out << "    " << step << "\n";
    return out.str();
}

void Figures::add(const Figures& other) {
    games += other.games;
    plies += other.plies;
    checks += other.checks;
    computerAnswers += other.computerAnswers;
    // The one figure that is not a sum: the worst margin of two runs is the larger one. The map
    // entries below start at zero when a key is new.
    worstAnswerMargin = std::max(worstAnswerMargin, other.worstAnswerMargin);
    for (const auto& [k, v] : other.actions) actions[k] += v;
    for (const auto& [k, v] : other.endings) endings[k] += v;
    for (const auto& [k, v] : other.screens) screens[k] += v;
    monkeyEvents += other.monkeyEvents;
}

std::string Figures::text() const {
    std::ostringstream out;
    out << "games " << games << "\nplies " << plies << "\nsettled_checks " << checks
        << "\ncomputer_answers " << computerAnswers << "\n";
    // Left out when no answer was timed, since the margin would then mean nothing.
    if (computerAnswers > 0) out << "worst_answer_margin_s " << worstAnswerMargin << "\n";
    for (const auto& [k, v] : actions) out << "action." << k << " " << v << "\n";
    for (const auto& [k, v] : endings) out << "ending." << k << " " << v << "\n";
    if (monkeyEvents > 0) out << "monkey_events " << monkeyEvents << "\n";
    for (const auto& [k, v] : screens) out << "screen." << k << " " << v << "\n";
    return out.str();
}

// The plan depends on nothing but seed and index, so one game can be repeated without playing
// those before it. Sixteen games in a row cover levels 1 to 15 and one two-player game, then the
// colour changes. Index 18 gives slot 2, level 3, as Black; index 15 gives level 0, two players.
GamePlan planOf(std::uint64_t seed, long index) {
    GamePlan plan;
    const long slot = index % 16;
    plan.level = slot < 15 ? static_cast<int>(slot) + 1 : 0;
    plan.team = (index / 16) % 2 ? kBlack : kWhite;
    // Two draws at most: the first picks one minute in 45 of 100 cases, the second spreads the
    // rest over the other eight lengths, starting at entry 1 so that 60 is not among them.
    std::mt19937_64 rng(seed * 7919 + static_cast<std::uint64_t>(index));
    // Nearly half the games are of one minute, where moves can be stored.
    plan.seconds = rng() % 100 < 45 ? 60 : kTimes[1 + rng() % (kTimes.size() - 1)];
    return plan;
}

// ---------------------------------------------------------------- game soak

GameSoak::GameSoak(GameDriver& driver, Steps& steps, Figures& figures)
    : driver_(driver), steps_(steps), figures_(figures) {}

int GameSoak::pick(int n) {
    // A choice of one or none returns 0 without drawing. Each draw moves the generator on, so
    // adding or removing a pick changes all later choices of the same seed.
    return n <= 1 ? 0 : static_cast<int>(rng_() % static_cast<std::uint64_t>(n));
}

bool GameSoak::chance(double p) {
    return std::uniform_real_distribution<double>(0, 1)(rng_) < p;
}

void GameSoak::expect(bool ok, const std::string& what) {
    // The message is built before the call even when the check holds, so its arguments must be
    // valid in both cases.
    if (!ok) throw Failure(what);
}

void GameSoak::note(const std::string& action, const std::string& detail) {
    // Called ahead of the tap it describes, so that the report of a crash or failure caused by the
    // tap already names it.
    ++figures_.actions[action];
    steps_.add(detail.empty() ? action : action + " " + detail);
}

// One frame; while the computer searches the virtual clock stands still, so
// that its answer is timed as if the search took no time.
void GameSoak::frame() {
    const Local* host = Local::getInstance();
    const auto limit = std::chrono::steady_clock::now() + kLongestSearch;
    while (host->searching()) {
        // Turns the main loop with no time passing, so the search can end without the clocks
        // running.
        stage::Director::getInstance()->mainLoop(0);
        if (!host->searching()) break;
        // Measured in real time, because virtual time stands still here. No beat is sent while
        // waiting, so a watchdog limit shorter than this one would end the process first.
        expect(std::chrono::steady_clock::now() < limit, "the computer's search does not end");
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // This call moves the virtual clock on; frames() depends on that to reach its end.
    driver_.screen().frame(0);
    beat();
    checkAnswerTime();
}

void GameSoak::frames(float seconds) {
    // Waits in virtual time, and may run over by part of a frame.
    const double until = now() + seconds;
    while (now() < until) frame();
}

void GameSoak::tapNode(const void* node) {
    // A cast from a void pointer adjusts nothing, so the address handed in must be that of the
    // object's Node part.
    driver_.tap(static_cast<const stage::Node*>(node));
    beat();
    // A tap can itself play a move and start the computer's turn, so the timing is looked at here
    // as well as after each frame.
    checkAnswerTime();
}

bool GameSoak::usersTurn() const {
    const Local* host = Local::getInstance();
    // With two players at one device, both sides count as the user.
    return !host->againstComputer() || host->sideToMove() == host->getUserTeam();
}

bool GameSoak::settled() const {
    return gameStill(driver_) && !Local::getInstance()->searching();
}

// Starts and stops the timing of the computer's answer as turns change.
void GameSoak::checkAnswerTime() {
    const Local* host = Local::getInstance();
    ChessView* view = gameOnScreen(driver_);
    // The timing has two states: turnStarted_ is negative while nothing is timed, otherwise it
    // holds the virtual time at which the computer's turn was first seen. This method runs after
    // each frame and tap of the soak to catch the change.
    const bool computerTurn = view && view->viewMode == VIEW_PLAYING && host->againstComputer() &&
                              !host->finished() && host->sideToMove() != host->getUserTeam();
    if (turnStarted_ >= 0 && computerTurn && host->history().size() > historyAtTurn_) {
        // The computer answered and a stored move was played at once: its next
        // turn starts now.
        finishAnswer();
    }
    if (turnStarted_ < 0 && computerTurn && !spoiled_) {
        const TeamCode computer = host->sideToMove();
        int movesMade = 0;
        for (const PLAYER_INFO& seat : host->seats()) {
            if (seat.team == computer) movesMade = seat.movesMade;
        }
        const Player* seat = view->getPlByTeam(computer);
        // A missing seat counts as an empty clock. The allowance is fixed now, at the start of the
        // turn, because the clock runs down while the computer thinks.
        const int clock = seat ? seat->getTime() : 0;
        turnStarted_ = now();
        allowed_ = allowedThink(plan_.seconds, movesMade, clock) + kMoveMargin;
        // A history longer than this means that the computer has moved.
        historyAtTurn_ = host->history().size();
        return;
    }
    if (!computerTurn) {
        // The turn can also end because the game finished or the view was left. Without a new move
        // in the history that is not counted as an answer.
        if (turnStarted_ >= 0 && host->history().size() > historyAtTurn_) finishAnswer();
        turnStarted_ = -1;
        spoiled_ = false;
    }
}

void GameSoak::finishAnswer() {
    const double took = now() - turnStarted_;
    // Reset before the check that may throw, so the same answer is not judged twice.
    turnStarted_ = -1;
    ++figures_.computerAnswers;
    // Negative for an answer within its allowance. With 5.2 s allowed, an answer after 5.22 s
    // gives a margin of about 0.02 and passes, while one after 5.3 s is past 5.25 and throws.
    figures_.worstAnswerMargin = std::max(figures_.worstAnswerMargin, took - allowed_);
    if (took > allowed_ + kFrameSlack) {
        std::ostringstream what;
        what << "the computer answered after " << took << " s, allowed " << allowed_;
        throw Failure(what.str());
    }
}

void GameSoak::startFromPanel(const GamePlan& plan) {
    auto& store = stage::UserDefault::getInstance();
    // Stored before the lobby is shown, so that the panel opens at this level; that is checked
    // further down. Level 0 means two players and leaves the stored level alone.
    if (plan.level > 0) store.setIntegerForKey(store_keys::kGameLevel, plan.level);
    GameUIManager::getInstance()->showLobby();
    steps_.add("lobby");
    PracticeView* panel = nullptr;
    const bool opened = driver_.waitFor(
        [&] {
            // Looked up again at each poll, since the panel does not exist until the lobby is
            // built. It must also be at rest, or the taps below could miss its buttons.
            panel = dynamic_cast<PracticeView*>(stage::Headless::find(
                [](const stage::Node* n) { return dynamic_cast<const PracticeView*>(n); }));
            return panel && !stage::Director::getInstance()->isInTransition() &&
                   panel->getNumberOfRunningActions() == 0;
        },
        5);
    expect(opened && panel, "the practice panel does not open");
    driver_.advance(0.7f);
    const int page = plan.level > 0 ? 0 : 1;
    if (page == 1) {
        stage::Button* tab = driver_.buttonShowing(ConfigLoader::CFS("txt_with_friend"));
        expect(tab && takesTaps(tab), "no two-player tab");
        driver_.tap(tab);
        driver_.advance(0.6f);
        steps_.add("tap two players");
        std::vector<stage::EditBox*> boxes = GameDriver::editBoxesIn(panel);
        expect(boxes.size() == 2, "no boxes for the two names");
        static constexpr std::array<const char*, 2> names = {"Ann", "Bob"};
        for (std::size_t i = 0; i < 2; ++i) {
            driver_.tap(boxes[i]);
            // Removes up to sixteen characters of the name already in the box, so that the typed
            // name replaces it.
            for (int k = 0; k < 16; ++k) driver_.screen().pressKey(stage::EditKey::BACKSPACE);
            driver_.screen().typeText(names[i]);
            driver_.screen().pressKey(stage::EditKey::RETURN);
            steps_.add(std::string("type name ") + names[i]);
        }
    }
    expect(static_cast<int>(panel->timeButtonGroups.size()) > page, "no time buttons");
    const auto& times = panel->timeButtonGroups[static_cast<std::size_t>(page)];
    // A plan of 300 s is found at position 2 and taps the third button. A length missing from the
    // list gives 9, one past the last entry.
    const auto at = std::find(kTimes.begin(), kTimes.end(), plan.seconds) - kTimes.begin();
    expect(at < static_cast<long>(times.size()), "no button for the time");
    driver_.tap(times[static_cast<std::size_t>(at)]);
    steps_.add("tap time " + std::to_string(plan.seconds));
    // Confirms that the tap took effect; otherwise a game of the wrong length would be played and
    // its think times judged by the wrong row.
    expect(panel->gameTime == plan.seconds, "the time button does not choose its time");
    if (page == 0) {
        const auto& teams = panel->teamButtonGroups[0];
        expect(teams.size() == 2, "no colour buttons");
        driver_.tap(teams[plan.team == kWhite ? 0 : 1]);
        steps_.add("tap colour " + plan.team);
        expect(panel->team == plan.team, "the colour button does not choose its colour");
        expect(panel->level == plan.level, "the panel shows level " + std::to_string(panel->level));
    }
    // Each page has its play button; the one on screen is the one to tap.
    const std::string playText = ConfigLoader::CFS("txt_play");
    const stage::Size visible = stage::Director::getInstance()->getVisibleSize();
    stage::Button* play = nullptr;
    stage::Headless::find(
        [&](const stage::Node* node) {
            const auto* label = dynamic_cast<const stage::Label*>(node);
            if (!label || label->getString() != playText) return false;
            for (const stage::Node* up = label; up; up = up->getParent()) {
                const auto* button = dynamic_cast<const stage::Button*>(up);
                if (!button) continue;
                const stage::Vec2 centre = stage::Headless::centreOf(button);
                // Only the horizontal place is tested, which is enough to tell the page on screen
                // from one to its side.
                if (takesTaps(button) && centre.x > 0 && centre.x < visible.width) {
                    play = const_cast<stage::Button*>(button);
                }
                // The nearest button above the label decides; if it does not qualify, the search
                // moves on to the next label.
                break;
            }
            return play != nullptr;
        },
        panel);
    expect(play != nullptr, "no play button");
    driver_.tap(play);
    steps_.add("tap play");
    const bool started = driver_.waitFor(
        [this] {
            // The view alone is not enough: the pieces must be set up and the transition over
            // before a tap on the board can work.
            const ChessView* view = gameOnScreen(driver_);
            return view && view->viewMode == VIEW_PLAYING && !view->getBoard()->pieces.empty() &&
                   !stage::Director::getInstance()->isInTransition();
        },
        10);
    expect(started, "the game does not start");
    expect(Local::getInstance()->againstComputer() == (plan.level > 0), "the wrong kind of game");
    expect(Local::getInstance()->level() == plan.level || plan.level == 0,
           "the host plays level " + std::to_string(Local::getInstance()->level()));
}

bool GameSoak::choosePromotion() {
    ChessView* view = gameOnScreen(driver_);
    // False tells play() that there is nothing to choose, and it runs a frame instead. Any popup
    // with this tag is taken for the promotion choice, so another kind fails at the check for the
    // letter.
    if (!view || !view->getChildByTag(TAG_POPUP)) return false;
    static constexpr std::array<char, 4> letters = {'Q', 'R', 'B', 'N'};
    const char letter = letters[static_cast<std::size_t>(pick(4))];
    stage::Node* choice = driver_.promotionChoice(letter);
    expect(choice != nullptr, "the promotion choice shows no " + std::string(1, letter));
    note("promote", std::string(1, letter));
    promoted_ = true;
    tapNode(choice->getParent());
    return true;
}

// A legal move by taps: the piece, then its target. A stored move is one of the
// user's own, tapped while the computer is to move.
void GameSoak::playRandomMove(bool stored) {
    ChessBoard* board = driver_.board();
    ChessView* view = driver_.game();
    const TeamCode mover = stored ? Local::getInstance()->getUserTeam() : view->turnTeam;
    std::vector<std::pair<Chess*, SquarePos>> moves;
    // A copy that holds references: the taps below can remove pieces from the board, and the raw
    // pointers in the list of moves must stay valid.
    const std::vector<stage::RefPtr<Chess>> pieces = board->pieces;
    for (const auto& piece : pieces) {
        if (piece->getTeam() != mover || !takesTaps(piece->getTouchArea())) continue;
        for (const SquarePos& to : board->legalMoves(*piece)) moves.emplace_back(piece.get(), to);
    }
    // Having nothing to tap is normal while the computer is to move, but a fault for the side to
    // move, whose game should have ended by then.
    if (stored && moves.empty()) return;
    expect(!moves.empty(), "the side to move is offered no move on " + driver_.placement());
    const auto [piece, to] = moves[static_cast<std::size_t>(pick(static_cast<int>(moves.size())))];
    const std::string move = piece->getPos() + to;
    // This tap is what puts the target buttons on the board, so they can be searched for only
    // afterwards.
    tapNode(piece->getTouchArea());
    stage::Button* target = nullptr;
    for (stage::Node* child : board->getChildren()) {
        auto* button = dynamic_cast<stage::Button*>(child);
        // Target buttons all carry the same tag, so the right one is known by lying within one
        // unit of the destination cell.
        const stage::Vec2 at = board->getCellPos(to);
        if (button && child->getTag() == TAG_CELL_MOVE && takesTaps(button) &&
            std::abs(child->getPositionX() - at.x) < 1 &&
            std::abs(child->getPositionY() - at.y) < 1) {
            target = button;
        }
    }
    if (stored && !target) return;  // the computer moved in between
    expect(target != nullptr, "no tap target for " + move);
    note(stored ? "stored_move" : "move", move);
    tapNode(target);
    // A stored move may never be played, so it does not count towards the ply limit. Against the
    // computer only the user's own moves are counted, not its answers.
    if (!stored) ++plies_;
}

// The hint marks its origin and puts a target on its destination; it must be
// a move the side to move may play, and a tap on the target plays it.
void GameSoak::followHint() {
    ChessBoard* board = driver_.board();
    if (!gameOnScreen(driver_) || !board) return;
    SquarePos from;
    SquarePos to;
    stage::Button* target = nullptr;
    for (stage::Node* child : board->getChildren()) {
        const int tag = child->getTag();
        if (tag != TAG_SELECT && tag != TAG_CELL_MOVE) continue;
        // A marker knows its place but not its square, so all 64 cells are compared with its
        // position.
        for (int x = 0; x < 8; ++x) {
            for (int y = 0; y < 8; ++y) {
                const SquarePos square = ChessBoard::getPosXY(x, y);
                const stage::Vec2 at = board->getCellPos(square);
                if (std::abs(child->getPositionX() - at.x) > 1 ||
                    std::abs(child->getPositionY() - at.y) > 1) {
                    continue;
                }
                if (tag == TAG_SELECT) from = square;
                if (tag == TAG_CELL_MOVE) {
                    to = square;
                    target = dynamic_cast<stage::Button*>(child);
                }
            }
        }
    }
    expect(!from.empty() && target, "the hint shows no move");
    // The list comes from the driver, independently of the marks read above, as squares joined
    // from origin to target.
    const std::vector<std::string> legal = driver_.tapTargets();
    expect(
        std::find(legal.begin(), legal.end(), from + to) != legal.end(),
        "the hint " + from + to + " is not a move of the side to move on " + driver_.placement());
    // About half of the hints are left standing, so that play also goes on with the marks still on
    // the board.
    if (chance(0.5) && takesTaps(target)) {
        note("follow_hint", from + to);
        tapNode(target);
        ++plies_;
    }
}

void GameSoak::checkSettled() {
    const std::string fault = checkPosition(driver_);
    // Counted before the throw, so the figures include the check that failed.
    ++figures_.checks;
    if (!fault.empty()) throw Failure(fault);
}

void GameSoak::userTurn() {
    ChessView* view = driver_.game();
    checkSettled();
    if (plies_ >= plyLimit_) {
        // The game has gone on long enough: give it up or walk away.
        const bool resign = chance(0.5);
        note(resign ? "resign" : "leave");
        if (driver_.tapMenuEntry(resign ? "txt_resign" : "txt_out_game")) {
            expect(driver_.answerDialogYes(), "no dialog to confirm");
        }
        // Gives the resignation or the leaving time to take effect. The view may be gone after
        // this, so play() fetches it again.
        frames(0.5f);
        return;
    }
    // One draw picks the action by bands: up to 0.04 a hint, to 0.10 undo, to 0.125 a draw offer,
    // to 0.15 a trip to the background, to 0.155 saving, to 0.157 resigning, and a move otherwise.
    // A band whose button takes no taps falls to the next: at 0.03 with both buttons blocked, a
    // draw is offered.
    const double r = std::uniform_real_distribution<double>(0, 1)(rng_);
    if (r < 0.04 && takesTaps(view->btnSuggest)) {
        note("hint");
        tapNode(view->btnSuggest);
        followHint();
        frames(0.3f);
    } else if (r < 0.10 && takesTaps(view->btnUndo)) {
        note("undo");
        tapNode(view->btnUndo);
        frames(1.0f);
    } else if (r < 0.125) {
        note("offer_draw");
        if (driver_.tapMenuEntry("txt_offer_draw")) {
            expect(driver_.answerDialogYes(), "no dialog to confirm the draw offer");
        }
        frames(0.2f);
    } else if (r < 0.15) {
        note("background");
        // Between 0.1 and 2.0 s in steps of a tenth.
        driver_.backgroundTrip(0.1f + static_cast<float>(pick(20)) * 0.1f);
    } else if (r < 0.155) {
        note("save");
        driver_.tapMenuEntry("txt_save_game");
    } else if (r < 0.157) {
        note("resign_early");
        if (driver_.tapMenuEntry("txt_resign")) driver_.answerDialogYes();
    } else {
        // A promotion choice that this move asks for is answered by the game
        // loop, after the player's chance to act in the computer's turn.
        playRandomMove(false);
    }
}

void GameSoak::computerTurn() {
    Local* host = Local::getInstance();
    ChessView* view = driver_.game();
    if (rolledThisTurn_ || rollDelay_ > 0) {
        // Half the turns, the player acts at once, during the search; the
        // others a moment later, during the think time.
        if (rollDelay_ > 0) --rollDelay_;
        // GameSoak::frame() first waits for the search to end, so an action put off by even one
        // frame comes after the search.
        frame();
        return;
    }
    // Once a turn, the player may do something while the computer thinks.
    rolledThisTurn_ = true;
    const double r = std::uniform_real_distribution<double>(0, 1)(rng_);
    // Moves are stored only in one-minute games with fast mode on. Otherwise a low draw just runs
    // a frame.
    if (plan_.seconds == 60 && view->fastMode && r < 0.4) {
        playRandomMove(true);
    } else if (r > 0.985 && host->searching()) {
        note("leave_during_search");
        spoiled_ = true;
        // The menu's slide and the dialog's opening in one long frame each, so
        // that the search is still running when the leaving is confirmed.
        driver_.tap(view->btnMenu);
        // Goes to the screen directly, since GameSoak::frame() would wait until the search is
        // over.
        driver_.screen().frame(0.45f);
        stage::Button* entry = driver_.buttonShowing(ConfigLoader::CFS("txt_out_game"));
        expect(entry && takesTaps(entry), "the menu offers no way out");
        driver_.tap(entry);
        driver_.screen().frame(0.35f);
        // Read before the dialog is answered, as the search may have ended during the two long
        // frames. The second figure counts only the cases that really left a running search.
        const bool searching = host->searching();
        expect(driver_.answerDialogYes(), "no dialog to confirm leaving");
        if (searching) note("left_while_searching");
    } else if (r > 0.96) {
        note("background_computer_turn");
        spoiled_ = true;
        driver_.backgroundTrip(0.1f + static_cast<float>(pick(20)) * 0.1f);
    } else {
        frame();
    }
}

void GameSoak::endGame() {
    ChessView* view = gameOnScreen(driver_);
    Local* host = Local::getInstance();
    if (view && view->viewMode == VIEW_FINISHED) {
        expect(host->finished(), "the screen shows the end, the host plays on");
        expect(view->finishType != 0, "the end shows no reason");
        // Indexed by finishType, so the order must follow its values. A value outside the list is
        // recorded as its number.
        static constexpr std::array<const char*, 12> reasons = {"none",
                                                                "time_out",
                                                                "resignation",
                                                                "checkmate",
                                                                "draw_agreed",
                                                                "stalemate",
                                                                "threefold",
                                                                "threefold_in_check",
                                                                "repetition",
                                                                "fifty_moves",
                                                                "insufficient_material",
                                                                "time_out_draw"};
        const int type = view->finishType;
        ++figures_.endings[type >= 0 && type < 12 ? reasons[static_cast<std::size_t>(type)]
                                                  : std::to_string(type)];
        steps_.add("finished " + std::to_string(view->finishType));
        for (const auto& piece : view->getBoard()->pieces) {
            expect(!takesTaps(piece->getTouchArea()), "a piece takes taps after the end");
        }
        // The length of the history at the end. It must stay the same over the next 6.5 s, which
        // also give the end-of-game choice time to appear.
        const std::size_t moves = host->history().size();
        frames(6.5f);
        expect(host->history().size() == moves, "a move was played after the end");
        bool offered = false;
        for (stage::Node* child : view->getChildren())
            offered = offered || dynamic_cast<PopupFinish*>(child);
        expect(offered, "no end-of-game choice");
    } else {
        // The game was left, so there is no result to check.
        ++figures_.endings["left"];
    }
}

void GameSoak::play(std::uint64_t seed, const GamePlan& plan, int plyLimit) {
    // Two generators are seeded: this one makes the player's choices, the other serves the
    // application. Both are needed for a seed to repeat a game.
    rng_.seed(seed);
    stage::seedRandom(seed);
    plan_ = plan;
    plyLimit_ = plyLimit;
    plies_ = 0;
    promoted_ = false;
    turnStarted_ = -1;
    spoiled_ = false;
    std::ostringstream what;
    what << (plan.level ? "level " + std::to_string(plan.level) + " as " + plan.team
                        : "two players")
         << ", " << plan.seconds << " s";
    steps_.add("game: " + what.str());
    startFromPanel(plan);
    ++figures_.games;
    // Virtual time after which the game counts as hung: both clocks run out
    // long before, and each side's think time is bounded.
    const double giveUp = now() + 2.0 * plan.seconds + 40.0 * plyLimit + 60;
    std::size_t lastHistory = 0;
    while (true) {
        // Fetched anew in each pass, because any action in the loop may end the game or leave the
        // scene.
        ChessView* view = gameOnScreen(driver_);
        if (!view || view->viewMode != VIEW_PLAYING) break;
        // For a 60 s game with a limit of 40 plies the bound is 120 + 1600 + 60 = 1780 virtual
        // seconds after the start.
        expect(now() < giveUp, "the game does not end");
        const Local* host = Local::getInstance();
        // Any change of length starts a new turn, also a shorter history after an undo. The player
        // then gets one new chance to act, at once in about half the turns and otherwise up to 59
        // frames later.
        if (host->history().size() != lastHistory) {
            lastHistory = host->history().size();
            rolledThisTurn_ = false;
            rollDelay_ = pick(2) ? 0 : pick(60);
        }
        // The player's chance to act while the computer thinks comes at once,
        // while its search still runs.
        if (!usersTurn() && !host->finished() && !rolledThisTurn_ && rollDelay_ == 0) {
            computerTurn();
            continue;
        }
        if (!gameStill(driver_)) {
            // A promotion choice for the user is answered on its own.
            if (!choosePromotion()) frame();
            continue;
        }
        // The host knows the result before the view shows it; frames are run until the view leaves
        // the playing mode.
        if (host->finished()) {
            frame();
            continue;
        }
        if (usersTurn() && !host->searching()) {
            userTurn();
        } else {
            computerTurn();
        }
    }
    // Added before endGame(), which may throw.
    figures_.plies += plies_;
    endGame();
}

// ---------------------------------------------------------------- monkey

Monkey::Monkey(GameDriver& driver, Steps& steps, Figures& figures)
    : driver_(driver), steps_(steps), figures_(figures) {}

int Monkey::pick(int n) {
    return n <= 1 ? 0 : static_cast<int>(rng_() % static_cast<std::uint64_t>(n));
}

std::string Monkey::screenName() const {
    stage::Scene* scene = stage::Director::getInstance()->getRunningScene();
    if (!scene) return "none";
    std::string name = typeName(scene, typeid(*scene));
    const stage::Node* top = nullptr;
    for (stage::Node* child : scene->getChildren()) {
        // The last visible child at this height or above wins, so a popup over a scene gives a
        // name of two parts joined by a slash. run() cuts the name at that slash.
        if (child->isVisible() && child->getLocalZOrder() >= 9) top = child;
    }
    if (!top) return name;
    std::ostringstream both;
    both << name << '/' << typeName(top, typeid(*top));
    return both.str();
}

void Monkey::event() {
    const stage::Size visible = stage::Director::getInstance()->getVisibleSize();
    const auto point = [&] {
        return stage::Vec2(std::uniform_real_distribution<float>(0, visible.width)(rng_),
                           std::uniform_real_distribution<float>(0, visible.height)(rng_));
    };
    // The bands give 40 of 100 events to taps anywhere, 25 to tappable widgets, 10 to drags, 6 to
    // text and 4 to keys. The value 86 jumps to a screen only one time in four and otherwise
    // waits.
    const int r = pick(100);
    // Each step names the screen it acted on.
    std::ostringstream step;
    step << "[" << screenName() << "] ";
    if (r < 40) {
        const stage::Vec2 at = point();
        step << "tap " << static_cast<int>(at.x) << "," << static_cast<int>(at.y);
        // As in the other branches, the step is recorded before the input is sent, so a crash
        // report ends with the event that caused it.
        steps_.add(step.str());
        driver_.screen().tap(at);
    } else if (r < 65) {
        // Something that takes taps, so that the monkey gets about.
        std::vector<stage::Widget*> widgets;
        stage::Headless::find([&](const stage::Node* node) {
            const auto* widget = dynamic_cast<const stage::Widget*>(node);
            if (widget && takesTaps(widget)) widgets.push_back(const_cast<stage::Widget*>(widget));
            // Never accepting a node makes the search visit the whole tree, so the list holds
            // every candidate.
            return false;
        });
        // With nothing to tap, the event passes without a step, though run() still counts it.
        if (widgets.empty()) return;
        stage::Widget* widget =
            widgets[static_cast<std::size_t>(pick(static_cast<int>(widgets.size())))];
        const stage::Vec2 at = stage::Headless::centreOf(widget);
        step << "tap " << typeName(widget, typeid(*widget)) << " at " << static_cast<int>(at.x)
             << "," << static_cast<int>(at.y);
        steps_.add(step.str());
        driver_.screen().tap(at);
    } else if (r < 75) {
        const stage::Vec2 from = point();
        const stage::Vec2 to = point();
        // From 0.05 to 0.5 s, split into one to ten moves.
        const float seconds = 0.05f + static_cast<float>(pick(10)) * 0.05f;
        step << "drag " << static_cast<int>(from.x) << "," << static_cast<int>(from.y) << " to "
             << static_cast<int>(to.x) << "," << static_cast<int>(to.y);
        steps_.add(step.str());
        driver_.screen().drag(from, to, seconds, 1 + pick(10));
    } else if (r < 81) {
        static const std::array<const char*, 8> texts = {
            "a", "Zoe", "0", "59941", "-1", "Ólafur", "                    ", "\xF0\x9F\x98\x80"};
        const char* text = texts[static_cast<std::size_t>(pick(texts.size()))];
        step << "type '" << text << "'";
        steps_.add(step.str());
        driver_.screen().typeText(text);
    } else if (r < 85) {
        const auto key = static_cast<stage::EditKey>(pick(8));
        step << "key " << static_cast<int>(key);
        steps_.add(step.str());
        driver_.screen().pressKey(key);
    } else if (r < 86) {
        step << "background";
        steps_.add(step.str());
        driver_.backgroundTrip(0.05f * static_cast<float>(1 + pick(20)));
    } else if (r < 87 && pick(4) == 0) {
        // The screens that no tap leads to, and a fresh game now and then.
        const int where = pick(6);
        step << "jump " << where;
        steps_.add(step.str());
        GameUIManager* router = GameUIManager::getInstance();
        if (where == 0) router->showLobby();
        if (where == 1) router->showLesson(LESSON_GUIDE);
        if (where == 2) router->showLesson(LESSON_EXERCISE);
        // Opened only over the lobby; on another scene this jump does nothing.
        if (where == 3 && router->runningScene == SCENE_LOBBY) router->showPopup(POPUP_SAVED);
        if (where == 4)
            driver_.startComputerGame(pick(2) ? kWhite : kBlack, pick(2) ? 60 : 180, 1 + pick(15));
        if (where == 5) driver_.startTwoPlayerGame("Ann", "Bob", pick(2) ? 60 : 600);
    } else if (r < 95) {
        // From 0 to 1.45 s.
        const float seconds = 0.05f * static_cast<float>(pick(30));
        step << "wait " << seconds;
        steps_.add(step.str());
        driver_.advance(seconds);
    } else {
        step << "frame";
        steps_.add(step.str());
        driver_.screen().frame(0);
    }
}

void Monkey::run(std::uint64_t seed, long events) {
    rng_.seed(seed);
    stage::seedRandom(seed);
    std::string last;
    long sameScreen = 0;
    for (long i = 0; i < events; ++i) {
        event();
        beat();
        ++figures_.monkeyEvents;
        const std::string name = screenName();
        ++figures_.screens[name];
        const std::string scene = name.substr(0, name.find('/'));
        // Popups do not break the count, as only the scene's name is compared. The first event on
        // a scene gives 0, so the monkey is sent home at the 1502nd in a row.
        sameScreen = scene == last ? sameScreen + 1 : 0;
        last = scene;
        // The position is compared only when the board is at rest and the host is neither
        // searching nor finished; in between, the two may rightly differ.
        if (gameStill(driver_) && !Local::getInstance()->searching() &&
            !Local::getInstance()->finished()) {
            const std::string fault = checkPosition(driver_);
            ++figures_.checks;
            if (!fault.empty()) throw Failure(fault);
        }
        // A screen that the monkey cannot leave by chance, such as a long game,
        // is left for the lobby now and then.
        if (sameScreen > 1500) {
            steps_.add("home");
            GameUIManager::getInstance()->showLobby();
            sameScreen = 0;
        }
    }
}

// ---------------------------------------------------------------- watchdog

void beat() {
    // Relaxed order is enough, because the watchdog needs only this number and no other data
    // written before it.
    lastBeat.store(realMillis(), std::memory_order_relaxed);
}

void startWatchdog(const Steps& steps, double seconds) {
    // An earlier watchdog must be joined first: replacing a thread that is still joinable would
    // terminate the process.
    stopWatchdog();
    watchedSteps = &steps;
    for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) std::signal(signal, onCrash);
    // Starts the count now, so that time spent before the watchdog existed is not taken for a
    // hang. The flag is set before the thread starts, or its loop could end at once.
    beat();
    watching = true;
    const auto limit = static_cast<long long>(seconds * 1000);
    watchdog = std::make_unique<std::thread>([limit] {
        while (watching.load()) {
            // Looks ten times a second, so a hang is noticed about 100 ms late at most, and
            // stopWatchdog() may wait as long for the thread.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            // The flag is read again after the sleep, since the watchdog may have been stopped
            // meanwhile.
            if (watching.load() &&
                realMillis() - lastBeat.load(std::memory_order_relaxed) > limit) {
                const std::string text = watchedSteps->report("hang: no step came back");
                std::fwrite(text.data(), 1, text.size(), stderr);
                // Ends the process without running destructors or exit handlers, which could block
                // on the thread that hangs. The exit code is 3.
                std::_Exit(3);
            }
        }
    });
}

void stopWatchdog() {
    // Cleared before the join, or the thread would never leave its loop. With no thread running
    // the rest does nothing, so this may be called at any time from the driving thread.
    watching = false;
    if (watchdog && watchdog->joinable()) watchdog->join();
    watchdog.reset();
}

}  // namespace soak
