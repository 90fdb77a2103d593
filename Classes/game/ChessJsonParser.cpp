#include "game/ChessJsonParser.h"

#include <cstdint>
#include <string>

#include "app/GameUIManager.h"
#include "game/ChessView.h"
#include "services/Log.h"

namespace {

// One seat of a seat event.
struct Seat {
    std::string name;
    int avtId = 0;
    int id = 0;
    std::int64_t ag = 0;
    int win = 0;
    int lose = 0;
    std::string team;
    int time = 0;
};

Seat readSeat(const json::Value& record) {
    return {json::getString(record, "name"), json::getInt(record, "avtId"),
            json::getInt(record, "id"),      json::getInt64(record, "ag"),
            json::getInt(record, "win"),     json::getInt(record, "lose"),
            json::getString(record, "team"), json::getInt(record, "time")};
}

// The seat list of an event's "data" text; false when it holds fewer than
// `needed` seats, so that no event places a seat from nothing.
bool readSeats(const json::Value& event, std::size_t needed, Seat* seats) {
    json::Document data;
    json::parse(json::getString(event, "data"), data);
    const json::Value* list = json::arrayMember(data, "ArrP");
    if (!list || list->Size() < needed) {
        stage::log("Chess parser: a seat event without its seats");
        return false;
    }
    for (std::size_t i = 0; i < needed; ++i) seats[i] = readSeat((*list)[static_cast<unsigned>(i)]);
    return true;
}

std::string winnerOf(const json::Value& event) {
    json::Document data;
    json::parse(json::getString(event, "data"), data);
    if (const json::Value* list = json::arrayMember(data, "ArrP")) {
        for (const json::Value& seat : list->GetArray()) {
            if (json::getBool(seat, "isWin")) return json::getString(seat, "name");
        }
    }
    return "";
}

}  // namespace

ChessJsonParser* ChessJsonParser::getInstance() {
    static ChessJsonParser instance;
    return &instance;
}

void ChessJsonParser::handleChessGameData(json::Document& event) {
    const std::string evt = json::getString(event, "evt");
    ChessView* view = GameUIManager::getInstance()->getGameScene();
    if (!view) {
        stage::log("ERROR: GAME NULL IN PARSER CHESS");
        return;
    }
    stage::log("Client game data receive: %s", evt.c_str());
    // A finished game, or a saved one on show, stays as it is: every game has a scene of its
    // own, so a late or stray event could only move pieces, seat players again, restart the turn
    // or show a second result.
    if (view->viewMode == VIEW_FINISHED && evt != "message") {
        stage::log("Chess parser: the game is over, %s dropped", evt.c_str());
        return;
    }
    // An undo still being shown is completed before whatever follows it acts,
    // so every event finds the board, the turn and the host's position that
    // the undo left. A message only shows a text.
    if (evt != "message") view->settleUndo();
    Seat seats[2];
    if (evt == "ctable" || evt == "jtable") {
        if (!readSeats(event, 1, seats)) return;
        const Seat& s = seats[0];
        if (evt == "ctable") {
            view->handleCtable(s.name, s.avtId, s.id, s.ag, s.win, s.lose, s.team, s.time);
        } else {
            view->handleJtable(s.name, s.avtId, s.id, s.ag, s.win, s.lose, s.team, s.time);
        }
    } else if (evt == "stable") {
        if (!readSeats(event, 2, seats)) return;
        const Seat& a = seats[0];
        const Seat& b = seats[1];
        view->handleStable(a.name, a.avtId, a.id, a.ag, a.win, a.lose, a.team, a.time, b.name,
                           b.avtId, b.id, b.ag, b.win, b.lose, b.team, b.time);
    } else if (evt == "sgame") {
        view->handleSgame(json::getString(event, "name"));
    } else if (evt == "move") {
        view->handleMove(json::getString(event, "name"), json::getString(event, "PGNMove"),
                         json::getString(event, "nname"), json::getInt(event, "time"));
    } else if (evt == "promote") {
        view->handlePromote(json::getString(event, "name"), json::getString(event, "type"),
                            json::getString(event, "pos"), json::getString(event, "nname"),
                            json::getInt(event, "time"));
    } else if (evt == "undo") {
        view->handleUndo(event);
    } else if (evt == "suggest") {
        view->handleSuggest(json::getString(event, "PGNMove"), json::getInt(event, "time"));
    } else if (evt == "draw") {
        view->handleDraw(json::getString(event, "msg"), json::getInt(event, "time"));
    } else if (evt == "message") {
        view->showMessage(json::getString(event, "msg"));
    } else if (evt == "finish") {
        view->handleFinish(json::getInt(event, "type"), winnerOf(event));
    }
}
