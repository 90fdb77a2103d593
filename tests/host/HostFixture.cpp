/*
 * Runs the host against a small table view instead of the game's own screen. Requests go in
 * through SocketSend and the host's packets come back to handlePacket, which records each one as a
 * Reply and then lets the view apply game events to its board, seats and turn. The host in turn
 * sees that board and turn through TestBoardDoor, so a view that applied an event wrongly would
 * mislead the host's next decision. Game time passes when a test advances the headless driver,
 * while a search is waited for in real time. SetUp and TearDown depend on their order, since the
 * door and the handler are registered with objects shared by all tests.
 */
#include "HostFixture.h"

#include <chrono>
#include <ranges>
#include <sstream>

#include "app/ConfigLoader.h"
#include "app/GameConfigManager.h"
#include "app/GamePlayManager.h"
#include "app/GameUIManager.h"
#include "app/StoreKeys.h"
#include "board/Chess.h"
#include "board/FENUtil.h"
#include "board/PGNUtil.h"
#include "host/Local.h"
#include "host/SendData.h"
#include "network/SocketSend.h"
#include "protocol/LoginPackets.h"
#include "protocol/TablePackets.h"
#include "protocol/TransportPackets.h"
#include "scene/Director.h"
#include "services/Clock.h"
#include "services/MainThread.h"
#include "services/Random.h"
#include "services/UserDefault.h"
#include "wire/PacketManager.h"

namespace {

// The texts the host's replies quote.
constexpr const char* kTexts = R"({"ConfigClient": {
    "txt_com": "Computer", "txt_name_default": "Player", "txt_refuse_offer": "Not now"}})";

// 2026-12-29 10:00 UTC.
constexpr int64_t kTestDayMillis = 1798538400000;

BoardMap startMap() {
    return FENUtil::parsePlacement("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR");
}

std::string text(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

}  // namespace

TestTableView* TestTableView::create() {
    return stage::make<TestTableView>();
}

bool TestTableView::init() {
    if (!stage::Scene::init()) return false;
    board = ChessBoard::create();
    board->setPosition(360, 660);
    addChild(board, 3);
    return true;
}

// Uses at(), so a seat number out of range throws here, while seatPlayer answers null for one.
int TestTableView::seatCounter(int seat, SeatCounter counter) const {
    const TestSeat& s = seats.at(seat);
    switch (counter) {
        case SeatCounter::Undo:
            return s.undoLeft;
        case SeatCounter::Hint:
            return s.hintLeft;
        case SeatCounter::Draw:
            return s.drawLeft;
    }
    // Reached just for a value outside the three named counters.
    return 0;
}

void TestTableView::setSeatCounter(int seat, SeatCounter counter, int value) {
    TestSeat& s = seats.at(seat);
    switch (counter) {
        case SeatCounter::Undo:
            s.undoLeft = value;
            break;
        case SeatCounter::Hint:
            s.hintLeft = value;
            break;
        case SeatCounter::Draw:
            s.drawLeft = value;
            break;
    }
}

// The range check lets the host ask for seat -1, its mark for nobody, and get null.
Player* TestTableView::seatPlayer(int seat) const {
    return seat >= 0 && seat < seatCount() ? seats[seat].player.get() : nullptr;
}

// Matches the exact name and returns the first hit, which is why two seats must not share a name.
// The pointer leads into seats and may go stale when addSeat inserts another one.
TestSeat* TestTableView::seatNamed(const std::string& name) {
    for (TestSeat& s : seats) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

TestSeat* TestTableView::seatOfTeam(const TeamCode& team) {
    for (TestSeat& s : seats) {
        if (s.team == team) return &s;
    }
    return nullptr;
}

// Builds a seat from one entry of the host's seat list; the undo, hint and draw counters keep the
// defaults of TestSeat. The player object gets the same name and team, as the host finds a seat's
// record by the player's name.
void TestTableView::addSeat(const json::Value& seat) {
    TestSeat s;
    s.name = json::getString(seat, "name");
    s.team = json::getString(seat, "team");
    s.clock = json::getInt(seat, "time");
    s.player = stage::make<Player>();
    s.player->name = s.name;
    s.player->team = s.team;
    // With newSeatsFirst each seat goes in front of the earlier ones, so Ann followed by Ben is
    // stored as Ben, Ann.
    seats.insert(newSeatsFirst ? seats.begin() : seats.end(), s);
}

void TestTableView::loadStartPosition() {
    board->updateBoard(startMap(), false, false);
    // Emptied before captureMap, so that positions from an earlier game cannot count towards a
    // repetition in this one.
    board->history.clear();
    board->recentMove = {};
    board->captureMap();
}

// Applies one game event to the view. Events without a branch, such as finish or draw, change
// nothing here and are just found among the recorded replies.
void TestTableView::handleEvent(const json::Value& event) {
    const std::string evt = json::getString(event, "evt");
    if (evt == "ctable" || evt == "jtable" || evt == "stable") {
        json::Document data;
        json::parse(json::getString(event, "data"), data);
        if (const json::Value* list = json::arrayMember(data, "ArrP")) {
            for (const json::Value& seat : list->GetArray()) addSeat(seat);
        }
        // ctable brings the first of two seats, with jtable still to come, so the board waits for
        // the event that completes the table.
        if (evt != "ctable") loadStartPosition();
    } else if (evt == "sgame") {
        const TestSeat* s = seatNamed(json::getString(event, "name"));
        turnTeam = s ? s->team : "";
    } else if (evt == "move") {
        showMove(event);
    } else if (evt == "promote" && !json::getString(event, "type").empty()) {
        showPromotion(event);
    } else if (evt == "undo") {
        showUndo(event);
    }
}

// Takes the squares from the move text. The clock in the event belongs to the next player, not to
// the mover.
void TestTableView::showMove(const json::Value& event) {
    const std::string san = json::getString(event, "PGNMove");
    const SquarePos from = PGNUtil::getOpos(san, "");
    const SquarePos to = PGNUtil::getNpos(san, "");
    if (PGNUtil::isCapture(san)) {
        if (const Chess* prisoner = board->getPrisoner(from, to)) {
            if (TestSeat* mover = seatNamed(json::getString(event, "name"))) ++mover->captures;
            // The prisoner goes before the capturing piece arrives, and by its own square, since
            // in an en passant capture that is not the square moved to.
            board->prisonChess(prisoner->getPos(), false);
        }
    }
    board->moveChess(board->findChess(from), to, true, false);
    TestSeat* next = seatNamed(json::getString(event, "nname"));
    if (next) next->clock = json::getInt(event, "time");
    // After a move that ends the game nname is empty, no seat is found and the turn goes to
    // nobody.
    turnTeam = next ? next->team : "";
}

void TestTableView::showPromotion(const json::Value& event) {
    // Drops the latest position before the pawn is replaced. The check matters because pop_back on
    // an empty container is undefined.
    if (!board->history.empty()) board->history.pop_back();
    const TestSeat* mover = seatNamed(json::getString(event, "name"));
    // The new piece's code is type and team joined, as in "Q" and "W" to "QW".
    board->promotePawn(json::getString(event, "pos"),
                       json::getString(event, "type") + (mover ? mover->team : ""));
    TestSeat* next = seatNamed(json::getString(event, "nname"));
    if (next) next->clock = json::getInt(event, "time");
    turnTeam = next ? next->team : "";
}

// Takes back the listed moves, newest first, while turnTeam is still the side that asked. Each
// step undoes the mover first and then puts a captured piece back; the clocks follow, and history
// and turn are settled after a delay.
void TestTableView::showUndo(const json::Value& event) {
    const json::Value* clocks = json::arrayMember(event, "arrp");
    const json::Value* moves = json::arrayMember(event, "move");
    if (!clocks || clocks->Empty() || !moves) return;
    // Has to come before turnTeam is emptied below, as it tells which seat pays for the undo.
    if (TestSeat* own = seatOfTeam(turnTeam)) own->undoLeft = json::getInt(event, "time");
    int i = 0;
    for (const json::Value& item : moves->GetArray()) {
        json::Document step;
        json::parse(json::asString(item), step);
        const SquarePos opos = json::getString(step, "opos");
        const SquarePos npos = json::getString(step, "npos");
        const PieceCode pname = json::getString(step, "pname");
        const SquarePos ppos = json::getString(step, "ppos");
        const bool isMoved = json::getBool(step, "isMoved");
        if (!pname.empty()) {
            // The side that asked is to move, so the newest step, number 0, was its opponent's and
            // step 1 its own. The seat that made the capture gives it back.
            const TeamCode capturer = i % 2 == 0 ? opponentOf(turnTeam) : turnTeam;
            if (TestSeat* s = seatOfTeam(capturer)) --s->captures;
        }
        Chess* piece = board->findChess(npos);
        // Read while the piece is still on the board; the promotion branch removes it and needs
        // the team for the pawn.
        const TeamCode team = piece ? piece->getTeam() : "";
        const auto [nx, ny] = ChessBoard::getPosXY(npos);
        const auto [ox, oy] = ChessBoard::getPosXY(opos);
        if (json::getBool(step, "isPromote")) {
            // A promoted piece is not moved back but removed, and a pawn of its team is set on the
            // square it came from. The board map is written by hand to agree with the added piece.
            board->prisonChess(npos, false);
            Chess* pawn = board->addChess(pieceCode('P', team), opos);
            board->boardMap[ox][oy] = pieceCode('P', team);
            if (pawn) pawn->moved = isMoved;
        } else if (piece && piece->getType() == "K" && ox == 4 && (nx == 6 || nx == 2)) {
            const int rookFrom = nx == 6 ? 5 : 3;
            const int rookHome = nx == 6 ? 7 : 0;
            Chess* rook = board->findChess(ChessBoard::getPosXY(rookFrom, ny));
            board->moveChess(rook, ChessBoard::getPosXY(rookHome, ny), false, false);
            board->moveChess(piece, opos, false, false);
            if (rook) rook->moved = false;
            piece->moved = false;
        } else if (piece) {
            board->moveChess(piece, opos, false, false);
            // Set after moveChess, so the flag ends up as it was before the undone move whatever
            // the move back does to it.
            piece->moved = isMoved;
        }
        // Comes after the mover has left, because in an ordinary capture the prisoner returns to
        // the square the mover has just vacated.
        if (!pname.empty()) {
            Chess* back = board->addChess(pname, ppos);
            const auto [px, py] = ChessBoard::getPosXY(ppos);
            board->boardMap[px][py] = pname;
            if (back) back->moved = json::getBool(step, "pmoved");
        }
        ++i;
    }
    for (const json::Value& item : clocks->GetArray()) {
        json::Document clock;
        json::parse(json::asString(item), clock);
        if (TestSeat* s = seatNamed(json::getString(clock, "name"))) {
            s->clock = json::getInt(clock, "time");
        }
    }
    // Nobody has the turn until the delayed step below runs, so during the undo the host is told
    // of no side to move.
    turnTeam = "";
    const std::string recento = json::getString(event, "recento");
    const std::string recentn = json::getString(event, "recentn");
    const std::string nname = json::getString(event, "nname");
    // The texts are copied into the callback because the event may be gone by the time it runs.
    scheduleOnce(
        [this, recento, recentn, nname](float) {
            // An undo takes back up to two positions, one for each side's move, and stops early
            // when the history is shorter.
            for (int k = 0; k < 2 && !board->history.empty(); ++k) board->history.pop_back();
            board->recentMove = {};
            board->addRecent(recento, recentn);
            const TestSeat* next = seatNamed(nname);
            turnTeam = next ? next->team : "";
            // Comes last, once history, last move and turn are settled, because the host reads the
            // turn through the door.
            Local::getInstance()->updateFEN();
        },
        undoSeconds, "FINISH_UNDO");
}

// The door may still hold a view after the table has been left, so all three answers depend on
// onScreen and not just on the pointer.
CurrentBoardProvider::SceneKind TestBoardDoor::boardSceneKind() const {
    return onScreen && view ? SceneKind::Game : SceneKind::None;
}

ChessBoard* TestBoardDoor::currentBoard() const {
    const TestTableView* shown = onScreen ? view.get() : nullptr;
    return shown ? shown->board : nullptr;
}

std::string TestBoardDoor::currentTeam() const {
    const TestTableView* shown = onScreen ? view.get() : nullptr;
    return shown ? shown->turnTeam : "";
}

// The member holds JSON as text. The parsed document is returned by value, and a caller has to
// keep it in a variable while using values from it.
json::Document Reply::inner(const char* member) const {
    json::Document document;
    json::parse(json::getString(doc(), member), document);
    return document;
}

void HostTest::SetUp() {
    stage::setMainThread();
    stage::UserDefault::useStoreAt("");
    // A fixed day and a fixed seed make the host's dates and random choices the same in every run.
    stage::setCalendarMillis(kTestDayMillis);
    stage::seedRandom(7);
    driver = std::make_unique<stage::Headless>();
    stage::Director::getInstance()->runWithScene(stage::Scene::create());
    // The router installs itself as the board door on first use; the tests'
    // door takes its place.
    GameUIManager::getInstance();
    CurrentBoardProvider::install(&door);
    GameConfigManager::getInstance()->sendViaSocket = false;
    GamePlayManager::getInstance()->autoMode = false;
    ConfigLoader::getInstance()->mainDocument.Parse(kTexts);
    // Registered before signing in so that the login reply is handled too; the clearing after it
    // lets each test count from zero.
    wire::PacketManager::getInstance()->addHandler(this);
    signIn();
    clearReplies();
}

void HostTest::TearDown() {
    // Leaves the game while handler and door still work, then waits for a running search, so that
    // no late result arrives after the driver is gone.
    SocketSend::sendBackGame();
    awaitSearch();
    wire::PacketManager::getInstance()->removeHandler(this);
    // The door is a member of this fixture, so the shared pointer to it has to be withdrawn before
    // the fixture is destroyed.
    CurrentBoardProvider::install(nullptr);
    door.view.reset();
    driver.reset();
    ConfigLoader::getInstance()->mainDocument.SetNull();
    stage::useRealCalendar();
}

// Records every packet, whatever its class, and plays the part of the screens: a join reply opens
// a new table and a leave reply closes it. Kinds not listed are recorded with their class alone.
int HostTest::handlePacket(wire::ProtocolObject* packet) {
    Reply reply;
    reply.classId = packet->classId();
    // Held by shared pointer, so copies of a Reply share one document and stay cheap to hand out.
    reply.json = std::make_shared<json::Document>();
    switch (reply.classId) {
        case game_protocol::LoginResponsePacket::kClassId: {
            const auto* login = static_cast<game_protocol::LoginResponsePacket*>(packet);
            reply.pid = login->pid;
            reply.status = login->status;
            reply.name = login->name;
            reply.message = login->message;
            reply.payload = login->data;
            break;
        }
        case game_protocol::JoinResponsePacket::kClassId: {
            // Each join gets a new view, so seats, counters and captures start afresh with every
            // game.
            auto* view = TestTableView::create();
            view->newSeatsFirst = viewSeatsNewFirst;
            stage::Director::getInstance()->replaceScene(view);
            door.view = view;
            door.onScreen = true;
            break;
        }
        case game_protocol::LeaveResponsePacket::kClassId:
            // Only hides the table; the view itself stays with the door until the next join or the
            // end of the test.
            door.onScreen = false;
            stage::Director::getInstance()->replaceScene(stage::Scene::create());
            break;
        case game_protocol::GameTransportPacket::kClassId: {
            const auto* game = static_cast<game_protocol::GameTransportPacket*>(packet);
            reply.pid = game->pid;
            reply.payload = game->payload;
            break;
        }
        case game_protocol::ServiceTransportPacket::kClassId: {
            const auto* service = static_cast<game_protocol::ServiceTransportPacket*>(packet);
            reply.pid = service->pid;
            // NOLINTNEXTLINE(bugprone-signed-char-misuse): a signed byte on the wire, sign kept
            reply.idType = service->idType;
            reply.contractName = service->contractName;
            reply.payload = service->payload;
            break;
        }
        default:
            break;
    }
    reply.text = text(reply.payload);
    if (!reply.text.empty()) json::parse(reply.text, *reply.json);
    // Packets without a JSON object get an empty one, so evt and other members can be looked up on
    // any reply.
    if (!reply.json->IsObject()) reply.json->SetObject();
    reply.evt = json::getString(*reply.json, "evt");
    // Recorded before the view applies it, so an event the view ignores is still there for the
    // test.
    received.push_back(reply);
    if (reply.classId == game_protocol::GameTransportPacket::kClassId && view() && door.onScreen) {
        view()->handleEvent(*received.back().json);
    }
    return 1;
}

void HostTest::signIn() {
    SendData::sentLogin();
}

void HostTest::setLevel(int level) {
    stage::UserDefault::getInstance().setIntegerForKey(store_keys::kGameLevel, level);
}

void HostTest::startComputerGame(const TeamCode& userTeam, int seconds) {
    // Counted first because a test may start several games without clearing; the wait is for one
    // more start, not for any. One second is enough for the start, which comes after 0.7.
    const std::size_t starts = count("sgame");
    SocketSend::sendPlayNow(10000, 0, seconds, userTeam);
    ASSERT_TRUE(driver->advanceUntil([&] { return count("sgame") > starts; }, 1));
}

void HostTest::startTwoPlayerGame(const std::string& white, const std::string& black, int seconds) {
    const std::size_t starts = count("sgame");
    SocketSend::sendPlayNow(10000, seconds, white, black);
    ASSERT_TRUE(driver->advanceUntil([&] { return count("sgame") > starts; }, 1));
}

// Replaces the board in the running game and makes the named side move. Captures and quiet moves
// are reset, while clocks, counters and the number of moves made stay as they were. It needs a
// table in view, and the turn request adds an sgame to the replies.
void HostTest::setPosition(const std::string& fen, int quietMoves) {
    // A search still running was started for the old board, so it has to end before the pieces
    // change.
    awaitSearch();
    TestTableView* table = view();
    ASSERT_NE(table, nullptr);
    std::istringstream in(fen);
    std::vector<std::string> fields;
    for (std::string field; in >> field;) fields.push_back(field);
    const char* defaults[] = {"8/8/8/8/8/8/8/8", "w", "-", "-", "0", "1"};
    // Fills in the fields a short text leaves out: "7k/8/8/8/8/8/8/KQ6 w" has two and gets "-",
    // "-", "0" and "1".
    for (std::size_t i = fields.size(); i < 6; ++i) fields.emplace_back(defaults[i]);
    std::string full;
    for (const std::string& field : fields) full += (full.empty() ? "" : " ") + field;

    ChessBoard* chessBoard = table->board;
    FENUtil::parseFEN(full, chessBoard, false);
    chessBoard->history.clear();
    chessBoard->recentMove = {};
    chessBoard->captureMap();
    for (TestSeat& s : table->seats) s.captures = 0;
    Local::getInstance()->setQuietMoves(0, quietMoves);
    Local::getInstance()->setQuietMoves(1, quietMoves);
    // Last of all, because it restarts play and the computer may begin its search at once; board
    // and counts have to be in place by then.
    SocketSend::setTurn(fields[1] == "b" ? "B" : "W");
}

// The team sent is that of the piece on the square, not the side to move, so a test can also try a
// move out of turn. The assertion ends just this helper, not the calling test.
void HostTest::move(const std::string& from, const std::string& to) {
    const Chess* piece = board()->findChess(from);
    ASSERT_NE(piece, nullptr) << "no piece on " << from;
    SocketSend::moveChess(PGNUtil::makePGNMove(from, to), piece->getTeam());
}

// A search hands back its result through the main thread's queue, so this thread has to drain it
// or the wait would not end. The 5 seconds bound one wait, not the whole loop, and game time
// stands still meanwhile.
void HostTest::awaitSearch() {
    while (Local::getInstance()->searching()) {
        if (stage::waitForMainThreadWork(std::chrono::milliseconds(5000))) {
            stage::drainMainThreadQueue();
        }
    }
}

// Lets the search end first and then runs frames of a sixtieth of a second until one more move is
// recorded. Returns the game time this took, or -1 once more than limit has passed.
float HostTest::awaitComputerMove(float limit) {
    awaitSearch();
    const std::size_t before = count("move");
    constexpr float kStep = 1.0f / 60;
    float waited = 0;
    while (count("move") == before) {
        if (waited > limit) return -1;
        driver->frame(kStep);
        waited += kStep;
    }
    return waited;
}

void HostTest::computerMoves() {
    ASSERT_GE(awaitComputerMove(), 0) << "the computer did not move";
}

// Plays the first legal move of the first piece that has one, and answers "Q" if the host asks
// about a promotion.
void HostTest::userMovesAnything() {
    const TeamCode team = Local::getInstance()->getUserTeam();
    ChessBoard* chessBoard = board();
    ASSERT_NE(chessBoard, nullptr);
    // A copy, because the move below may change the board's own list while the loop runs over it.
    const std::vector<stage::RefPtr<Chess>> pieces = chessBoard->pieces;
    for (const auto& piece : pieces) {
        // An empty position marks a piece that is no longer on the board.
        if (piece->getTeam() != team || piece->getPos().empty()) continue;
        const std::vector<SquarePos> targets = chessBoard->legalMoves(*piece);
        if (targets.empty()) continue;
        move(piece->getPos(), targets.front());
        const Reply* asked = last("promote");
        // Answers only if the question is the very last reply; an older promote event would
        // otherwise be answered again.
        if (asked && asked == &received.back()) SocketSend::promoteChess("Player", "Q");
        return;
    }
    FAIL() << "the user has no move";
}

// Writes the board map as the first field of a FEN text, from the eighth rank down, so a test can
// compare whole positions. A rank with just a white king on the a file gives "K7".
std::string HostTest::placement() const {
    std::string out;
    for (int y = 7; y >= 0; --y) {
        int empty = 0;
        for (int x = 0; x < 8; ++x) {
            const std::string& code = board()->boardMap[x][y];
            if (code.empty()) {
                ++empty;
                continue;
            }
            if (empty) out += std::to_string(empty);
            empty = 0;
            // Black's pieces are written in lower case by shifting the letter: 'P' - 'A' + 'a' is
            // 'p'.
            out += code[1] == 'B' ? static_cast<char>(code[0] - 'A' + 'a') : code[0];
        }
        // Empty squares at the end of a rank have no piece after them to write their number, so it
        // is written here.
        if (empty) out += std::to_string(empty);
        if (y) out += '/';
    }
    return out;
}

std::vector<Reply> HostTest::replies(const std::string& evt) const {
    std::vector<Reply> found;
    for (const Reply& r : received) {
        if (r.evt == evt) found.push_back(r);
    }
    return found;
}

// Searches from the newest reply back and gives null if there is none. The pointer leads into
// received, so it should not be kept across a further request or a clearing.
const Reply* HostTest::last(const std::string& evt) const {
    for (const Reply& reply : std::ranges::reverse_view(received)) {
        if (reply.evt == evt) return &reply;
    }
    return nullptr;
}

// Returns the game events since the previous call and remembers how far it got. Other packets are
// passed over but still count as taken, so a second call does not see them again.
std::vector<std::string> HostTest::takeEvents() {
    std::vector<std::string> events;
    for (; eventsTaken < received.size(); ++eventsTaken) {
        if (received[eventsTaken].classId == game_protocol::GameTransportPacket::kClassId) {
            events.push_back(received[eventsTaken].evt);
        }
    }
    return events;
}
