// The chess scene's display of the host's decisions: moves, promotion, undo,
// hints and draw offers.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/ConfigLoader.h"
#include "app/GamePlayManager.h"
#include "app/GameUIManager.h"
#include "app/StringUtil.h"
#include "board/Chess.h"
#include "board/ChessBoard.h"
#include "board/PGNUtil.h"
#include "game/ChessView.h"
#include "game/TableHost.h"
#include "screens/GameSetup.h"
#include "screens/PromotePopup.h"
#include "services/Log.h"
#include "widgets/Button.h"

namespace {

constexpr int kFastGameSeconds = 60;
constexpr float kUndoStepSeconds = 0.3f;
constexpr float kUndoSeconds = 0.65f;
constexpr int kPopupZ = 9;

void toast(const std::string& text) {
    GameUIManager::getInstance()->showToast(text, 1.5f, 32, false, true);
}

// "2 left" style texts: a count text for two or more, its own text for one
// and none. The texts document may come from outside, so its text never acts
// as a format: only its one number is filled in.
std::string allowanceText(int left, const char* many, const char* one, const char* none) {
    if (left >= 2) return StringUtil::fillCount(ConfigLoader::CFS(many), left);
    return ConfigLoader::CFS(left == 1 ? one : none);
}

bool animatedMoves() {
    return GameSetup::storedTime() != kFastGameSeconds;
}

PieceCode& cellOf(BoardMap& map, GridPos at) {
    return map[at.x][at.y];
}

// Slides the code on `from` to `to` as the board slides a piece, the rook of a
// castling king included. A filled square that is not free would hold two
// pieces; the reason is returned, the empty text when the slide fits.
std::string slideOnMap(BoardMap& map, GridPos from, GridPos to) {
    const PieceCode piece = cellOf(map, from);
    const TeamCode team = teamOfCode(piece);
    if (isCastlingStep(typeOfCode(piece), team, from, to)) {
        const auto [corner, beside] = castlingRookStep(to);
        if (cellOf(map, corner) == pieceCode('R', team)) {
            if (!cellOf(map, beside).empty()) return beside.text() + " is taken";
            cellOf(map, beside) = cellOf(map, corner);
            cellOf(map, corner).clear();
        }
    }
    cellOf(map, from).clear();
    if (!cellOf(map, to).empty()) return to.text() + " is taken";
    cellOf(map, to) = piece;
    return {};
}

// A king that goes back from a castling square to the king's file, on any
// rank: the undo takes its rook back from beside it to the corner as well.
bool isCastlingBack(std::string_view type, GridPos before, GridPos now) {
    constexpr int kKingFile = 4;
    return type == "K" && before.x == kKingFile && (now.x == 6 || now.x == 2);
}

}  // namespace

void ChessView::handleMove(const std::string& name, const std::string& pgnMove,
                           const std::string& nname, int time) {
    const bool animate = animatedMoves();
    const SquarePos origin = PGNUtil::getOpos(pgnMove, "");
    const SquarePos destination = PGNUtil::getNpos(pgnMove, "");
    // A text that no piece of the mover can play moves nothing, and handing
    // on the turn would leave the mover's real move to the wrong side.
    const stage::RefPtr<Chess> piece(board->findChess(origin));
    if (!piece) {
        stage::log("Move chess error");
        stage::log("Move %s refused, no piece of %s plays it", pgnMove.c_str(), turnTeam.c_str());
        return;
    }
    // A piece is taken off only where the text says "x": shown by a text that
    // hides its capture, the taken piece would stay in the board's list under
    // the mover. The board never writes such a text, so none is shown.
    if (!PGNUtil::captureSignFits(*board, pgnMove, origin, destination)) {
        stage::log("Move %s refused, its capture sign does not fit the move %s-%s", pgnMove.c_str(),
                   origin.c_str(), destination.c_str());
        return;
    }
    SquarePos capturedSquare;
    if (PGNUtil::isCapture(pgnMove)) {
        if (Chess* captured = board->getPrisoner(origin, destination)) {
            capturedSquare = captured->getPos();
            if (Player* mover = getPlByName(name)) mover->addPrisoner(captured->getType());
        }
    }
    board->prisonChess(capturedSquare, animate);
    stage::log("Chess Move name %s | pos %s", piece->getName().c_str(), piece->getPos().c_str());
    board->moveChess(piece.get(), destination, true, animate);
    if (Player* next = getPlByName(nname)) next->updateTime(time);
    setTurn(nname);
}

void ChessView::handlePromote(const std::string& name, const std::string& type,
                              const std::string& pos, const std::string& nname, int time) {
    if (type.empty()) {
        const int mode = GamePlayManager::getInstance()->playMode;
        // Between two players either seat chooses. Against the computer the
        // user's seat chooses for itself and the host chooses for the
        // computer; a table without the user's seat shows every request.
        const bool asks = mode == PLAY_WITH_FRIEND ||
                          (mode == PLAY_WITH_COMPUTER && (!myPlayer || name == myPlayer->name));
        if (!asks) return;
        const std::string team = getTeam(name);
        stage::log("Data name %s, team %s", name.c_str(), team.c_str());
        removeChildByTag(TAG_POPUP);
        addChild(PromotePopup::createPop(name, team), kPopupZ, TAG_POPUP);
        return;
    }
    if (!board->history.empty()) board->history.pop_back();
    board->promotePawn(pos, type + getTeam(name));
    if (Player* next = getPlByName(nname)) next->updateTime(time);
    setTurn(nname);
}

void ChessView::setBoardTapsEnabled(bool on) {
    if (auto* marker = dynamic_cast<stage::Widget*>(board->getChildByTag(TAG_PENDING_MOVE))) {
        marker->setTouchEnabled(on);
    }
}

void ChessView::handleUndo(json::Document& event) {
    // An undo is weighed against the board that the one before it left.
    settleUndo();
    const json::Value* seats = json::arrayMember(event, "arrp");
    if (!seats || seats->Empty()) {
        btnUndo->setEnabled(false);
        toast(ConfigLoader::CFS("txt_can_undo"));
        return;
    }
    std::vector<UndoStep> steps;
    if (const json::Value* moves = json::arrayMember(event, "move")) {
        for (const json::Value& text : moves->GetArray()) {
            json::Document move;
            json::parse(json::asString(text), move);
            UndoStep& step = steps.emplace_back();
            step.opos = json::getString(move, "opos");
            step.npos = json::getString(move, "npos");
            step.pname = json::getString(move, "pname");
            step.ppos = json::getString(move, "ppos");
            step.isPromote = json::getBool(move, "isPromote");
            step.isMoved = json::getBool(move, "isMoved");
            step.capturedMoved = json::getBool(move, "pmoved");
        }
    }
    // The steps are played on a copy of the map first: each one must take the
    // game back by one of its moves, to the picture that the board recorded
    // before that move. Any other event, from a server or anywhere, is shown
    // not at all, so the screen stays as it was: counters, tallies, clocks,
    // turn and buttons.
    if (const std::string refusal = undoRefusal(steps); !refusal.empty()) {
        stage::log("Undo refused, %s", refusal.c_str());
        return;
    }

    btnUndo->setEnabled(false);
    const int left = json::getInt(event, "time");
    if (Player* requester = getPlByTeam(turnTeam)) requester->undoLeft = left;
    toast(allowanceText(left, "txt_num_undo", "txt_one_undo", "txt_out_undo"));

    // Nothing on the board takes a tap while the pieces go back.
    undoing = true;
    clearSelection();
    setBoardTapsEnabled(false);
    disableAllPieces();

    const TeamCode requesting = turnTeam;
    const TeamCode other = requesting == kBlack ? kWhite : kBlack;
    for (std::size_t index = 0; index < steps.size(); ++index) {
        const UndoStep& step = steps[index];
        if (!step.pname.empty()) {
            const TeamCode capturer = index % 2 == 0 ? other : requesting;
            if (Player* seat = getPlByTeam(capturer)) {
                seat->subtractPrisoner(ChessBoard::getChessType(step.pname));
            }
        }
        playback.timers.emplace_back(runAction(stage::Sequence::create(
            stage::DelayTime::create(static_cast<float>(index) * kUndoStepSeconds),
            stage::CallFunc::create([this] { showNextUndoStep(true); }))));
    }
    for (std::size_t i = 0; i < players.size(); ++i) setTurn("");
    for (const json::Value& text : seats->GetArray()) {
        json::Document seat;
        json::parse(json::asString(text), seat);
        if (Player* player = getPlByName(json::getString(seat, "name"))) {
            player->updateTime(json::getInt(seat, "time"));
        }
    }
    playback.recento = json::getString(event, "recento");
    playback.recentn = json::getString(event, "recentn");
    playback.nname = json::getString(event, "nname");
    // The end comes after the last step has slid home: at the same moment
    // for the host's two steps, later for longer undos.
    const std::size_t beyondTwo = steps.size() > 2 ? steps.size() - 2 : 0;
    const float end = kUndoSeconds + static_cast<float>(beyondTwo) * kUndoStepSeconds;
    playback.steps = std::move(steps);
    playback.timers.emplace_back(runAction(stage::Sequence::create(
        stage::DelayTime::create(end), stage::CallFunc::create([this] { finishUndo(); }))));
}

std::string ChessView::undoRefusal(const std::vector<UndoStep>& steps) const {
    const std::vector<std::string>& pictures = board->history;
    BoardMap plan = board->boardMap;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const UndoStep& step = steps[i];
        const std::string which =
            "its step " + std::to_string(i) + " from " + step.npos + " back to " + step.opos;
        if (const std::string misfit = undoStepMisfit(plan, step); !misfit.empty()) {
            return which + " does not fit the board: " + misfit;
        }
        // The last picture is the board as it stands; the one before it the
        // board before the last move, and so on.
        const std::size_t movesBack = i + 1;
        if (pictures.size() <= movesBack) {
            return which + " goes back beyond the first position of the game";
        }
        if (ChessBoard::writeMap(plan) != pictures[pictures.size() - 1 - movesBack]) {
            return which + " does not give back the board as it stood " +
                   std::to_string(movesBack) + (movesBack == 1 ? " move" : " moves") + " earlier";
        }
    }
    return {};
}

std::string ChessView::undoStepMisfit(BoardMap& map, const UndoStep& step) {
    const GridPos now = GridPos::of(step.npos);
    const GridPos before = GridPos::of(step.opos);
    const GridPos prisoner = GridPos::of(step.ppos);
    const bool restores = !step.pname.empty();
    if (!now.onBoard() || !before.onBoard() || (restores && !prisoner.onBoard())) {
        return "a square off the board";
    }
    if (restores && !isPieceCode(step.pname)) return "no piece is called " + step.pname;
    PieceCode& mover = cellOf(map, now);
    if (mover.empty()) return "no piece on " + step.npos;

    std::string misfit;
    if (step.isPromote) {
        mover = pieceCode('P', teamOfCode(mover));
        misfit = slideOnMap(map, now, before);
    } else if (!restores && isCastlingBack(typeOfCode(mover), before, now)) {
        const auto [home, beside] = castlingRookStep(now);
        if (!cellOf(map, beside).empty()) misfit = slideOnMap(map, beside, home);
        if (misfit.empty()) misfit = slideOnMap(map, now, before);
    } else {
        misfit = slideOnMap(map, now, before);
    }
    if (!misfit.empty() || !restores) return misfit;
    if (!cellOf(map, prisoner).empty()) return step.ppos + " is taken";
    cellOf(map, prisoner) = step.pname;
    return {};
}

void ChessView::showNextUndoStep(bool animate) {
    if (playback.shown < playback.steps.size()) {
        applyUndoStep(playback.steps[playback.shown++], animate);
    }
}

void ChessView::settleUndo() {
    if (!undoing) return;
    for (const auto& timer : playback.timers) stopAction(timer.get());
    // The step shown last may still be sliding home; the rest go at once.
    const float sliding = board->remainingTimeChess();
    while (playback.shown < playback.steps.size()) showNextUndoStep(false);
    finishUndo();
    // Each slide marks its own squares as the last move when it ends, so the
    // undo's marks are put back once the slides are over, unless a move has
    // been shown since.
    const RecentMove marked = board->recentMove;
    runAction(stage::Sequence::create(stage::DelayTime::create(sliding),
                                      stage::CallFunc::create([this, marked] {
                                          if (board->recentMove != marked) return;
                                          board->addRecent(marked.from, marked.to);
                                      })));
}

void ChessView::applyUndoStep(const UndoStep& step, bool animate) {
    // The event fitted the board when it came; one that came since may have
    // moved a piece that this step needs.
    BoardMap plan = board->boardMap;
    if (const std::string misfit = undoStepMisfit(plan, step); !misfit.empty()) {
        stage::log("Undo step from %s back to %s left out: %s", step.npos.c_str(),
                   step.opos.c_str(), misfit.c_str());
        return;
    }
    Chess* piece = board->findChess(step.npos);
    if (!piece) {
        stage::log("Move chess error");
        return;
    }
    const GridPos now = GridPos::of(step.npos);
    const GridPos before = GridPos::of(step.opos);
    const auto restoreCaptured = [&] {
        if (step.pname.empty()) return;
        if (Chess* captured = board->addChess(step.pname, step.ppos)) {
            captured->moved = step.capturedMoved;
        }
        const GridPos at = GridPos::of(step.ppos);
        if (at.onBoard()) board->boardMap[at.x][at.y] = step.pname;
    };
    if (step.isPromote) {
        const TeamCode team = piece->getTeam();
        const stage::RefPtr<Chess> promoted(piece);
        std::erase_if(board->pieces, [&](const auto& p) { return p.get() == piece; });
        promoted->removeFromParent();
        if (now.onBoard()) board->boardMap[now.x][now.y].clear();
        const PieceCode pawnCode = pieceCode('P', team);
        Chess* pawn = board->addChess(pawnCode, step.npos);
        if (now.onBoard()) board->boardMap[now.x][now.y] = pawnCode;
        if (pawn) {
            board->moveChess(pawn, step.opos, false, animate);
            pawn->moved = step.isMoved;
        }
        restoreCaptured();
        return;
    }
    if (!step.pname.empty()) {
        board->moveChess(piece, step.opos, false, animate);
        piece->moved = step.isMoved;
        restoreCaptured();
        return;
    }
    stage::log("piece type %s |npoxX %d | nposY %d | oposX %d", piece->getType().c_str(), now.x,
               now.y, before.x);
    if (isCastlingBack(piece->getType(), before, now)) {
        const auto [home, beside] = castlingRookStep(now);
        if (Chess* rook = board->findChess(beside.text())) {
            board->moveChess(rook, home.text(), false, animate);
            rook->moved = false;
        }
        board->moveChess(piece, step.opos, false, animate);
        piece->moved = false;
        return;
    }
    board->moveChess(piece, step.opos, false, animate);
    piece->moved = step.isMoved;
}

void ChessView::finishUndo() {
    const UndoPlayback done = std::exchange(playback, {});
    // The pictures of the moves taken back go, so that the history ends with
    // the board as it now stands.
    for (std::size_t i = 0; i < done.steps.size() && !board->history.empty(); ++i) {
        board->history.pop_back();
    }
    if (done.recento.empty() || done.recentn.empty()) board->recentMove = {};
    board->addRecent(done.recento, done.recentn);
    undoing = false;
    setBoardTapsEnabled(viewMode != VIEW_FINISHED);
    setTurn(done.nname);
    btnUndo->setEnabled(false);
    const int mode = GamePlayManager::getInstance()->playMode;
    if (mode == PLAY_WITH_COMPUTER || mode == PLAY_WITH_FRIEND) TableHost::rebuildPosition();
}

void ChessView::handleSuggest(const std::string& pgnMove, int time) {
    const SquarePos origin = PGNUtil::getOpos(pgnMove, "");
    const SquarePos destination = PGNUtil::getNpos(pgnMove, "");
    board->showSuggestion(origin, destination);
    if (Player* seat = getPlByTeam(turnTeam)) seat->suggestLeft = time;
    if (time == 0) btnSuggest->setEnabled(false);
    toast(allowanceText(time, "txt_num_suggests", "txt_one_suggest", "txt_out_suggest"));
}

void ChessView::handleDraw(const std::string& msg, int time) {
    if (!msg.empty()) toast(msg);
    const int mode = GamePlayManager::getInstance()->playMode;
    Player* seat = nullptr;
    if (mode == PLAY_WITH_COMPUTER) {
        seat = myPlayer;
    } else if (mode == PLAY_WITH_FRIEND) {
        seat = getPlByTeam(turnTeam);
    }
    if (seat) seat->drawLeft = time;
}
