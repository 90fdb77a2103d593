// Moves, stored moves, promotion, the move history and undo.

#include <algorithm>

#include "app/GamePlayManager.h"
#include "board/Chess.h"
#include "board/ChessBoard.h"
#include "board/PGNUtil.h"
#include "host/HostEvent.h"
#include "host/Local.h"
#include "network/SocketSend.h"
#include "scene/Scene.h"
#include "services/Log.h"

namespace {

constexpr float kComputerPromoteDelay = 0.4f;

bool isPromotionType(const std::string& type) {
    return type == "Q" || type == "R" || type == "B" || type == "N";
}

bool reachesLastRank(const Chess& piece, const SquarePos& to) {
    return piece.getType() == "P" && Chess::getPosY(to) == (piece.getTeam() == kWhite ? 7 : 0);
}

}  // namespace

void Local::handleMove(const std::string& pgnMove, const TeamCode& turn) {
    if (!gameSettled()) return;
    ChessBoard* chessBoard = board();
    // The engine fell behind on the last move; the board shows it by now.
    if (positionStale_) updateFEN();

    const SquarePos opos = PGNUtil::getOpos(pgnMove, turn);
    const SquarePos npos = PGNUtil::getNpos(pgnMove, turn);
    stage::log("Local: opos %s | npos %s", opos.c_str(), npos.c_str());
    if (checkDepositMove(opos, npos) != 0) return;

    Chess* piece = chessBoard->findChess(opos);
    // Only a legal move is ever played.
    const std::vector<SquarePos> legal = chessBoard->legalMoves(*piece);
    if (std::find(legal.begin(), legal.end(), npos) == legal.end()) {
        stage::log("Local: %s is no legal move here", pgnMove.c_str());
        return;
    }
    // The text goes back to the screens as it came, and they take a piece off
    // only where it says "x".
    if (!PGNUtil::captureSignFits(*chessBoard, pgnMove, opos, npos)) {
        stage::log("Local: %s refused, its capture sign does not fit the move %s-%s",
                   pgnMove.c_str(), opos.c_str(), npos.c_str());
        return;
    }
    const stage::RefPtr<Chess> keep(piece);

    const std::string mover = nameOfTeam(teamToMove_);
    const TeamCode moverTeam = piece->getTeam();
    std::string next = nameOfTeam(getOpponent(teamToMove_));
    int time = clockOf(next);
    teamToMove_ = getOpponent(teamToMove_);

    const bool promotion = reachesLastRank(*piece, npos);
    if (promotion) {
        next = mover;
        time = clockOf(mover);
        pendingPromoteSquare_ = npos;
        teamToMove_ = moverTeam;
    }

    PieceCode pname;
    SquarePos ppos;
    bool pmoved = false;
    if (const Chess* prisoner = chessBoard->getPrisoner(opos, npos)) {
        pname = prisoner->getName();
        ppos = prisoner->getPos();
        pmoved = prisoner->moved;
    }

    std::vector<int> quietBefore;
    quietBefore.reserve(seats_.size());
    for (const PLAYER_INFO& seat : seats_) quietBefore.push_back(seat.quietMoves);
    for (PLAYER_INFO& seat : seats_) {
        if (pname.empty() && piece->getType() != "P") {
            if (seat.name == mover) ++seat.quietMoves;
        } else {
            seat.quietMoves = 0;
        }
        if (seat.team == moverTeam) ++seat.movesMade;
    }

    // A promotion is judged once the piece is chosen: a pawn on the last rank
    // is not what stands there after the move.
    int finish = FINISH_NONE;
    if (!promotion) {
        const ChessBoard::TrialMove trial(*chessBoard, opos, npos);
        finish = checkFinish(*piece);
    }
    if (!promotion && finish == FINISH_NONE) applyToPosition(opos, npos);

    addHistory(moverTeam, opos, npos, pname, ppos, promotion, piece->moved, pmoved, quietBefore);
    sendMove(mover, pgnMove, finish != FINISH_NONE ? "" : next, time);

    const bool autoMode = GamePlayManager::getInstance()->autoMode;
    const bool nextIsComputer =
        againstComputer_ && getTeam(next) == getOpponent(getUserTeam()) && !promotion;
    if (finish == FINISH_NONE && nextIsComputer) AIMove();
    if (autoMode && againstComputer_ && finish == FINISH_NONE) handleUserAutoMove();

    if (promotion) {
        const bool personMoved = !againstComputer_ || mover == profile_.Username;
        if (personMoved) {
            if (autoMode) {
                SocketSend::promoteChess(mover, "Q");
            } else {
                HostEvent event("promote");
                event.add("name", mover);
                sendGamePacket(event.value());
            }
        } else if (stage::Scene* scene = tableScene()) {
            const unsigned serial = gameSerial_;
            scene->scheduleOnce(
                [this, serial, mover](float) {
                    if (serial == gameSerial_ && gameRunning())
                        SocketSend::promoteChess(mover, "Q");
                },
                kComputerPromoteDelay, kPromoteTimer);
        }
        return;
    }
    if (finish != FINISH_NONE) {
        handleFinish(finish, "");
        return;
    }
    if (!againstComputer_ || next == profile_.Username) handleDepositeMove();
}

void Local::sendMove(const std::string& name, const std::string& pgnMove, const std::string& next,
                     int time) {
    HostEvent event("move");
    event.add("name", name).add("PGNMove", pgnMove).add("nname", next).add("time", time);
    sendGamePacket(event.value());
}

int Local::checkDepositMove(const SquarePos& opos, const SquarePos& npos) {
    const Chess* piece = board()->findChess(opos);
    if (!piece) return 1;
    const std::string move = opos + npos;
    for (PLAYER_INFO& seat : seats_) {
        if (!seat.depositMove.empty() && seat.depositMove == move) {
            // The same move again takes the stored one back.
            seat.depositMove.clear();
            return 1;
        }
    }
    if (piece->getTeam() != teamToMove_) {
        for (PLAYER_INFO& seat : seats_) {
            if (seat.team == piece->getTeam()) {
                seat.depositMove = move;
                break;
            }
        }
        return 1;
    }
    return 0;
}

void Local::handleDepositeMove() {
    const int seat = seatOfTeam(teamToMove_);
    if (seat < 0) return;
    const std::string move = seats_[seat].depositMove;
    // Whatever happens now, the stored move does not wait for another turn.
    for (PLAYER_INFO& info : seats_) info.depositMove.clear();
    if (move.size() != 4) return;
    const SquarePos origin = move.substr(0, 2);
    const SquarePos destination = move.substr(2, 2);
    ChessBoard* chessBoard = board();
    Chess* piece = chessBoard->findChess(origin);
    // The piece may have been taken, and what stands there now is not ours.
    if (!piece || piece->getTeam() != teamToMove_) return;
    if (chessBoard->checkChecking(getOpponent(teamToMove_))) return;
    const std::vector<SquarePos> legal = chessBoard->legalMoves(*piece);
    if (std::find(legal.begin(), legal.end(), destination) == legal.end()) return;
    handleMove(PGNUtil::makePGNMove(origin, destination), teamToMove_);
}

void Local::handlePromote(const std::string& name, const std::string& type) {
    if (pendingPromoteSquare_.empty() || undoPending_ || !isPromotionType(type)) return;
    if (name != nameOfTeam(teamToMove_)) return;
    ChessBoard* chessBoard = board();
    const SquarePos square = pendingPromoteSquare_;
    Chess* pawn = chessBoard->findChess(square);
    if (!pawn || pawn->getType() != "P") {
        stage::log("Local: no pawn to promote on %s", square.c_str());
        return;
    }
    const TeamCode side = teamToMove_;
    const std::string next = nameOfTeam(getOpponent(side));
    const int time = clockOf(next);
    pendingPromoteSquare_.clear();
    teamToMove_ = getOpponent(side);

    const stage::RefPtr<Chess> promoted(Chess::createOfType(type, side, square));
    int finish = FINISH_NONE;
    {
        // The chosen piece stands in for the pawn while the rules look.
        const stage::RefPtr<Chess> keepPawn(pawn);
        auto slot = std::find_if(chessBoard->pieces.begin(), chessBoard->pieces.end(),
                                 [pawn](const stage::RefPtr<Chess>& p) { return p.get() == pawn; });
        if (slot == chessBoard->pieces.end()) return;
        const GridPos at = GridPos::of(square);
        PieceCode& cell = chessBoard->boardMap[at.x][at.y];
        const PieceCode pawnCode = cell;
        *slot = promoted;
        cell = promoted->getName();
        finish = checkFinish(*promoted);
        *slot = keepPawn;
        cell = pawnCode;
    }

    HostEvent event("promote");
    event.add("name", name)
        .add("type", type)
        .add("pos", square)
        .add("nname", finish != FINISH_NONE ? "" : next)
        .add("time", time);
    sendGamePacket(event.value());
    if (finish != FINISH_NONE) {
        handleFinish(finish, "");
        return;
    }
    // The game screen has put the chosen piece on the board by now. A game
    // that ended here needs no engine position, and a mated side to move
    // would be none the engine could take.
    updateFEN();
    if (computerToMove()) {
        AIMove();
    } else {
        handleDepositeMove();
    }
    if (GamePlayManager::getInstance()->autoMode) handleUserAutoMove();
}

void Local::addHistory(const TeamCode& mover, const SquarePos& opos, const SquarePos& npos,
                       const PieceCode& pname, const SquarePos& ppos, bool isPromote, bool isMoved,
                       bool pmoved, const std::vector<int>& quietBefore) {
    HostEvent entry;
    entry.add("opos", opos)
        .add("npos", npos)
        .add("pname", pname)
        .add("ppos", ppos)
        .add("isPromote", isPromote)
        .add("isMoved", isMoved);
    HostArray clocks(entry);
    for (const PLAYER_INFO& seat : seats_) {
        HostEvent clock;
        clock.add("name", seat.name).add("time", clockOf(seat.name));
        clocks.push(clock);
    }
    entry.add("ArrP", clocks.value());
    // What an undo needs to put back exactly: the captured piece's moved flag
    // (a rook that comes back must not gain a castling right) and every
    // seat's quiet-move count before the move.
    entry.add("pmoved", pmoved);
    HostArray quiet(entry);
    for (const int count : quietBefore) quiet.push(count);
    entry.add("quiet", quiet.value());
    // Who moved: a turn request can give one side two moves in a row.
    entry.add("team", mover);
    const std::string text = json::write(entry.value());
    stage::log("History %s", text.c_str());
    moveHistory_.push_back(text);
}

bool Local::lastTwoMovesUndoable() const {
    if (moveHistory_.size() < 2) return false;
    json::Document newest;
    json::Document older;
    json::parse(moveHistory_.back(), newest);
    json::parse(moveHistory_[moveHistory_.size() - 2], older);
    // The two moves go back together only when they are one move of each side, the newer one
    // by the side not to move: the side to move then has the move it made before, on the board
    // it made it on. After a turn request the computer may have moved twice in a row, and
    // taking back two of its moves would leave the user to move where the computer was.
    return json::getString(newest, "team") == getOpponent(teamToMove_) &&
           json::getString(older, "team") == teamToMove_;
}

void Local::handleUndo() {
    if (!gameSettled() || computerToMove() || searchesInFlight_ > 0) return;
    const int left = counterOf(teamToMove_, SeatCounter::Undo);
    if (left <= 0) return;

    std::vector<json::Document> removed;
    if (lastTwoMovesUndoable()) {
        for (int i = 0; i < 2; ++i) {
            json::Document entry;
            json::parse(moveHistory_.back(), entry);
            removed.push_back(std::move(entry));
            moveHistory_.pop_back();
        }
    }
    setCounterOf(teamToMove_, SeatCounter::Undo, left - 1);
    for (PLAYER_INFO& seat : seats_) seat.depositMove.clear();

    HostEvent event("undo");
    HostArray clocks(event);
    HostArray moves(event);
    if (!removed.empty()) {
        const json::Value& older = removed.back();
        if (const json::Value* arrp = json::arrayMember(older, "ArrP")) {
            for (const json::Value& clock : arrp->GetArray()) clocks.push(json::write(clock));
        }
        if (const json::Value* quiet = json::arrayMember(older, "quiet")) {
            for (rapidjson::SizeType i = 0; i < quiet->Size() && i < seats_.size(); ++i) {
                seats_[i].quietMoves = json::asInt((*quiet)[i]);
            }
        }
        for (const json::Value& entry : removed) {
            HostEvent step;
            step.add("opos", json::getString(entry, "opos"))
                .add("npos", json::getString(entry, "npos"))
                .add("pname", json::getString(entry, "pname"))
                .add("ppos", json::getString(entry, "ppos"))
                .add("isPromote", json::getBool(entry, "isPromote"))
                .add("isMoved", json::getBool(entry, "isMoved"))
                .add("pmoved", json::getBool(entry, "pmoved"));
            moves.push(json::write(step.value()));
        }
    }
    event.add("arrp", clocks.value()).add("move", moves.value());
    if (!removed.empty() && !moveHistory_.empty()) {
        json::Document last;
        json::parse(moveHistory_.back(), last);
        const std::string recento = json::getString(last, "opos");
        const std::string recentn = json::getString(last, "npos");
        stage::log("Recento %s | Recentn %s", recento.c_str(), recentn.c_str());
        event.add("recento", recento).add("recentn", recentn);
    }
    event.add("nname", nameOfTeam(teamToMove_)).add("time", left - 1);
    // Until the screen has taken the moves back and handed the board over
    // again, the position is not the one to play on.
    undoPending_ = !removed.empty();
    sendGamePacket(event.value());
}
