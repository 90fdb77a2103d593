// The host's requests, the game set-up, the turn and the seat lookups.

#include "host/Local.h"

#include <cstdio>
#include <string>

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/ConfigLoader.h"
#include "app/CurrentBoardProvider.h"
#include "app/GamePlayManager.h"
#include "app/StoreKeys.h"
#include "app/StoredValues.h"
#include "board/Chess.h"
#include "board/ChessBoard.h"
#include "host/HostEvent.h"
#include "host/HostTable.h"
#include "host/ReceiveData.h"
#include "scene/Scene.h"
#include "services/Log.h"
#include "services/Random.h"
#include "services/UserDefault.h"

namespace {

// Sent as the computer's id in its seat event; the seats of a game between two people carry id 0.
constexpr int kComputerId = 99999999;
// Avatar ids are drawn from 0 to kAvatarCount - 1, that is 0 to 8.
constexpr int kAvatarCount = 9;
// Seconds between seating the players and the start of play.
constexpr float kStartDelay = 0.7f;

// Seats are found by name, so two seats of one table must never share one: a
// seat whose name is already taken carries a mark of its own.
std::string distinctName(const std::string& name, const std::string& taken) {
    // With "Ann" already taken, a second "Ann" becomes "Ann (2)"; any other name passes unchanged.
    return name == taken ? name + " (2)" : name;
}

}  // namespace

Local* Local::getInstance() {
    // The initializer runs once, on the first call, and the object is never deleted. initAI must
    // not call getInstance itself, since the static is still being initialized at that point.
    static Local* const instance = [] {
        auto* host = new Local();
        host->initAI();
        return host;
    }();
    return instance;
}

Local::Local() = default;

void Local::sendGamePacket(const json::Value& event) {
    ReceiveData::receiveGamePacket(event, playerId_, tableId_, trailer_);
}

void Local::sendServicePacket(const json::Value& event) {
    ReceiveData::receiveServicePacket(event, idType_, playerId_, sequence_, contractName_,
                                      trailer_);
}

void Local::sendLoginPacket(const json::Value& event) {
    ReceiveData::receiveLoginPacket(event, playerId_, resultCode_);
}

void Local::sendJoinPacket() {
    ReceiveData::receiveJoinPacket(tableId_, resultCode_, seat_);
}

void Local::sendLeavePacket() {
    ReceiveData::receiveLeavePacket(tableId_, resultCode_);
}

void Local::sendMessage(const std::string& text) {
    HostEvent event("message");
    event.add("msg", text);
    sendGamePacket(event.value());
}

void Local::getService(const json::Value& document) {
    const std::string evt = json::getString(document, "evt");
    stage::log("EVT IN LOCAL %s", evt.c_str());
    if (evt == "searchT") {
        handleGame(document);
    } else if (evt == "editname") {
        editName(document);
    }
}

void Local::getGameData(const json::Value& document) {
    const std::string evt = json::getString(document, "evt");
    stage::log("EVT GAME DATA %s", evt.c_str());
    // Handled before the check for a running game, because leaving must also work once the game is
    // finished or its view is gone.
    if (evt == "autoExit") {
        handleAutoExit();
        return;
    }
    // Without a game on screen nothing else has anything to act on.
    if (!gameRunning()) return;
    if (evt == "turn") {
        // Play restarts on the board as it stands, which a pawn still on its last rank, waiting
        // for its promotion choice, does not allow: the choice is still to come.
        if (pawnOnEndRank()) {
            stage::log("Local: turn refused, a pawn stands on its last rank");
            return;
        }
        handleSgame(json::getString(document, "team"));
    } else if (evt == "move") {
        handleMove(json::getString(document, "PGNMove"), json::getString(document, "turn"));
    } else if (evt == "promote") {
        handlePromote(json::getString(document, "name"), json::getString(document, "type"));
    } else if (evt == "draw") {
        handleOfferDraw();
    } else if (evt == "resign") {
        handleFinish(FINISH_RESIGN, profile_.Username);
    } else if (evt == "endtime") {
        handleFinish(FINISH_TIME_OUT, "");
    } else if (evt == "undo") {
        handleUndo();
    } else if (evt == "suggest") {
        handleSuggest();
    }
}

bool Local::pawnOnEndRank() const {
    const ChessBoard* chessBoard = board();
    if (!chessBoard) return false;
    for (const auto& file : chessBoard->boardMap) {
        // Both end ranks are checked for either colour: a pawn never stands behind its own
        // starting rank, so one found here has reached its last.
        for (const int rank : {0, 7}) {
            if (!file[rank].empty() && file[rank][0] == 'P') return true;
        }
    }
    return false;
}

void Local::getServiceId(const json::Value& document) {
    stage::log("ID Evt %d", json::getInt(document, "idevt"));
}

void Local::handleAutoExit() {
    // Ends timers and search before the leave reply goes out, so that nothing of the old game acts
    // on a table that is closing.
    endGameEpoch();
    tableOpen_ = false;
    sendLeavePacket();
}

void Local::handleGame(const json::Value& document) {
    // Must come before gameView_ is replaced below, because it takes the timers off the old view.
    endGameEpoch();
    moveHistory_.clear();
    seats_.clear();
    gameLength_ = json::getInt(document, "time");
    aiLevel = stage::UserDefault::getInstance().getIntegerForKey(store_keys::kGameLevel, 1);
    const std::string team = json::getString(document, "team");
    const std::string name1 = json::getString(document, "name1");
    const std::string name2 = json::getString(document, "name2");
    // One missing name is enough to make it a game against the computer.
    againstComputer_ = name1.empty() || name2.empty();
    playState_ = kPlaying;
    tableOpen_ = true;

    // The join reply brings up the new game view before it returns.
    sendJoinPacket();
    // Drops the old view and board first, so that if no game scene came up, table() and board()
    // give null instead of the previous game's objects.
    gameView_.reset();
    boardRef.reset();
    if (currentBoardSceneKind() == CurrentBoardProvider::SceneKind::Game) {
        gameView_ = CurrentBoardProvider::installed()->boardScene();
        if (const HostTable* view = table()) boardRef = view->hostBoard();
    }

    if (againstComputer_) {
        // The user gets the requested side and the computer the opposite one.
        handleCtable(gameLength_, team);
        handleJtable(gameLength_, getOpponent(team));
    } else {
        handleStable(gameLength_, name1, name2);
    }

    // The seats are read back from the view, so this has to follow the seat events, which give the
    // view its names and teams.
    HostTable* view = table();
    if (!view) {
        stage::log("Local: no game view to seat the players at");
        return;
    }
    // Entry i describes seat i; setQuietMoves relies on this when it indexes seats_ by seat
    // number.
    for (int i = 0; i < view->seatCount(); ++i) {
        PLAYER_INFO info;
        info.seat = i;
        info.name = view->seatName(i);
        info.team = view->seatTeam(i);
        seats_.push_back(info);
    }
    // The delayed start fires only if the game is still the same one. If another game is set up
    // within the 0.7 seconds, endGameEpoch has raised gameSerial_, the numbers differ and the old
    // callback does nothing.
    const unsigned serial = gameSerial_;
    tableScene()->runAction(stage::Sequence::create(stage::DelayTime::create(kStartDelay),
                                                    stage::CallFunc::create([this, serial] {
                                                        if (serial == gameSerial_ && gameRunning())
                                                            handleSgame("");
                                                    })));
}

std::string Local::computerName() const {
    const std::string label = ConfigLoader::CFS("txt_com");
    char text[256];
    // A label "Computer" at level 3 gives "Computer 3", or "Computer 3 (2)" if the user is called
    // that. The level must be read before this is called.
    std::snprintf(text, sizeof text, "%s %d", label.c_str(), aiLevel);
    // A user who took the computer's name would otherwise hold both seats.
    return distinctName(text, profile_.Username);
}

void Local::sendSeat(const char* evt, const std::string& name, int id, int64_t ag, int win,
                     int lose, int avatar, const TeamCode& team, int time) {
    HostEvent seat;
    seat.add("name", name)
        .add("id", id)
        .add("ag", ag)
        .add("win", win)
        .add("lose", lose)
        .add("avtId", avatar)
        .add("team", team)
        .add("time", time);
    HostEvent data;
    // The array takes its memory from data, so data must outlive it.
    HostArray seatsArray(data);
    seatsArray.push(seat);
    data.add("ArrP", seatsArray.value());
    HostEvent event(evt);
    // The seat list travels as a JSON string inside the event, not as a nested object, so a
    // receiver has to parse "data" a second time.
    event.addText("data", data).add("time", time);
    sendGamePacket(event.value());
}

void Local::handleCtable(int time, const TeamCode& team) {
    playState_ = kPlaying;
    sendSeat("ctable", profile_.Username, profile_.Userid, profile_.AG, profile_.WIN, profile_.LOSE,
             profile_.A, team, time);
}

void Local::handleJtable(int time, const TeamCode& team) {
    playState_ = kPlaying;
    // The computer's wins and losses come from the stored record, while its avatar is drawn anew
    // each time it is seated.
    sendSeat("jtable", computerName(), kComputerId, 0, stored::count(store_keys::kComputerWins),
             stored::count(store_keys::kComputerLosses), stage::randomInt(0, kAvatarCount - 1),
             team, time);
}

void Local::handleStable(int time, const std::string& name1, const std::string& name2) {
    playState_ = kPlaying;
    HostEvent data;
    HostArray seatsArray(data);
    // Two players of one name would share a seat, and black's clock and
    // record would be read from white's.
    const std::string second = distinctName(name2, name1);
    // The first name always plays white and the second black.
    const std::pair<const std::string*, const char*> entries[] = {{&name1, "W"}, {&second, "B"}};
    for (const auto& [name, team] : entries) {
        HostEvent seat;
        seat.add("name", *name)
            .add("id", 0)
            .add("ag", int64_t{0})
            .add("win", 0)
            .add("lose", 0)
            .add("avtId", stage::randomInt(0, kAvatarCount - 1))
            .add("team", team)
            .add("time", time);
        seatsArray.push(seat);
    }
    data.add("ArrP", seatsArray.value());
    HostEvent event("stable");
    event.addText("data", data).add("time", time);
    sendGamePacket(event.value());
}

void Local::handleSgame(const TeamCode& team) {
    // A start or restart: whatever the game so far had under way is over.
    endGameEpoch();
    playState_ = kPlaying;
    // An empty or unknown side falls back to white, which is also how the delayed first start,
    // with its empty team, begins.
    teamToMove_ = team == kBlack ? kBlack : kWhite;
    if (!team.empty() && team != kWhite && team != kBlack) {
        stage::log("Local: turn for an unknown side %s, white moves", team.c_str());
    }
    AIConfig();
    rebuildPosition(getFEN());
    HostEvent event("sgame");
    // The start event goes out before the computer is set to work, so the view knows whose turn it
    // is before a move can arrive.
    event.add("name", nameOfTeam(teamToMove_));
    sendGamePacket(event.value());
    if (computerToMove()) AIMove();
    if (GamePlayManager::getInstance()->autoMode) handleUserAutoMove();
}

// Cuts off everything the current game has under way: the new serial makes callbacks that hold the
// old one drop out, then the search, the timers and any half-finished undo or promotion are
// cleared. It may be called when no game exists.
void Local::endGameEpoch() {
    ++gameSerial_;
    cancelSearch();
    stopwatch_.reset();
    undoPending_ = false;
    pendingPromoteSquare_.clear();
    for (PLAYER_INFO& seat : seats_) seat.depositMove.clear();
    // Uses gameView_ directly and not tableScene(), so the timers are removed even when another
    // scene is already on screen.
    if (stage::Scene* scene = gameView_.get()) {
        scene->unschedule(kMoveTimer);
        scene->unschedule(kPromoteTimer);
    }
}

// Gives this game's scene only while it is also the one on screen. The lookups below go through
// it, so they turn to null or neutral values as soon as the view is replaced.
stage::Scene* Local::tableScene() const {
    stage::Scene* scene = gameView_.get();
    if (!scene) return nullptr;
    // A replay or another game on screen is not this game's table.
    const CurrentBoardProvider* provider = CurrentBoardProvider::installed();
    if (!provider || provider->boardSceneKind() != CurrentBoardProvider::SceneKind::Game ||
        provider->boardScene() != scene) {
        return nullptr;
    }
    return scene;
}

HostTable* Local::table() const {
    // Gives null both when there is no scene and when the scene does not implement HostTable.
    return dynamic_cast<HostTable*>(tableScene());
}

ChessBoard* Local::board() const {
    return tableScene() ? boardRef.get() : nullptr;
}

bool Local::gameRunning() const {
    // seats_ stays empty from the start of handleGame until the view has been read back, so game
    // requests that arrive during the set-up are ignored.
    return tableOpen_ && playState_ != kFinished && !seats_.empty() && board() != nullptr;
}

bool Local::gameSettled() const {
    // Stricter than gameRunning: it also fails while a promotion choice or an undo is still open.
    return gameRunning() && pendingPromoteSquare_.empty() && !undoPending_;
}

bool Local::computerToMove() const {
    // With the user on white, this holds whenever black is to move.
    return againstComputer_ && teamToMove_ == getOpponent(getUserTeam());
}

int Local::seatOfTeam(const TeamCode& team) const {
    for (const PLAYER_INFO& seat : seats_) {
        if (seat.team == team) return seat.seat;
    }
    // Callers must check for -1 before they use the result as a seat number.
    return -1;
}

std::string Local::nameOfTeam(const TeamCode& team) const {
    for (const PLAYER_INFO& seat : seats_) {
        if (seat.team == team) return seat.name;
    }
    return {};
}

Player* Local::getPlByName(const std::string& name) const {
    const HostTable* view = table();
    if (!view) return nullptr;
    // The first match wins, which is why the names at one table have to be distinct.
    for (const PLAYER_INFO& seat : seats_) {
        if (seat.name == name) return view->seatPlayer(seat.seat);
    }
    return nullptr;
}

Player* Local::getPlByTeam(const TeamCode& team) const {
    const HostTable* view = table();
    const int seat = seatOfTeam(team);
    return view && seat >= 0 ? view->seatPlayer(seat) : nullptr;
}

PLAYER_INFO Local::getInfo(const Player* player) const {
    const HostTable* view = table();
    // A missing view, a null player and an unknown name all give a default PLAYER_INFO. A match is
    // returned as a copy, so changing it does not change seats_.
    if (!view || !player) return {};
    const std::string name = view->playerName(player);
    for (const PLAYER_INFO& seat : seats_) {
        if (seat.name == name) return seat;
    }
    return {};
}

TeamCode Local::getTeam(const std::string& name) const {
    for (const PLAYER_INFO& seat : seats_) {
        if (seat.name == name) return seat.team;
    }
    return {};
}

int Local::getIndexInfo(const std::string& name) const {
    for (const PLAYER_INFO& seat : seats_) {
        if (seat.name == name) return seat.seat;
    }
    return -1;
}

TeamCode Local::getOpponent(const TeamCode& team) {
    return opponentOf(team);
}

TeamCode Local::getUserTeam() const {
    // Empty in a game between two people, where neither side belongs to the profile alone.
    return againstComputer_ ? getTeam(profile_.Username) : TeamCode{};
}

int Local::clockOf(const std::string& name) const {
    const HostTable* view = table();
    const int seat = getIndexInfo(name);
    // The 0 for a missing view or seat looks the same as a clock that has run out, so check
    // gameRunning first where the difference matters.
    return view && seat >= 0 ? view->seatClock(seat) : 0;
}

int Local::getSumPrisoner(const TeamCode& team) const {
    const HostTable* view = table();
    const int seat = seatOfTeam(team);
    return view && seat >= 0 ? view->seatCaptures(seat) : 0;
}

int Local::counterOf(const TeamCode& team, SeatCounter counter) const {
    const HostTable* view = table();
    const int seat = seatOfTeam(team);
    // A missing seat reads as a spent counter, 0.
    return view && seat >= 0 ? view->seatCounter(seat, counter) : 0;
}

void Local::setCounterOf(const TeamCode& team, SeatCounter counter, int value) {
    HostTable* view = table();
    const int seat = seatOfTeam(team);
    // Without a view or a matching seat the value is dropped silently.
    if (view && seat >= 0) view->setSeatCounter(seat, counter, value);
}

void Local::setQuietMoves(int seat, int count) {
    // The range check also absorbs the -1 that seatOfTeam and getIndexInfo give for an unknown
    // seat.
    if (seat >= 0 && seat < static_cast<int>(seats_.size())) seats_[seat].quietMoves = count;
}

int Local::getPosX(const SquarePos& square) {
    return Chess::getPosX(square);
}

int Local::getPosY(const SquarePos& square) {
    return Chess::getPosY(square);
}

SquarePos Local::getPos(int x, int y) {
    // Both coordinates count from 0: x = 4 and y = 3 give "e4". The range is not checked, so
    // callers must stay within 0 to 7.
    return static_cast<char>('a' + x) + std::to_string(y + 1);
}

std::string Local::getChessType(const PieceCode& code) {
    return ChessBoard::getChessType(code);
}

TeamCode Local::getChessTeam(const PieceCode& code) {
    return ChessBoard::getChessTeam(code);
}
