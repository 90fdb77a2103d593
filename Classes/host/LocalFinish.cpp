// The finish rules, the material counts, the end of a game and the draw offer.

#include <algorithm>

#include "app/ConfigLoader.h"
#include "app/StoreKeys.h"
#include "app/StoredValues.h"
#include "board/Chess.h"
#include "board/ChessBoard.h"
#include "host/HostEvent.h"
#include "host/Local.h"
#include "services/Log.h"

namespace {

// Compared with one seat's own quiet moves, so it means fifty moves of that side, not fifty half
// moves.
constexpr int kFiftyMoves = 50;
// An offer made at this many own moves or fewer is refused, so the tenth move is the first that
// can succeed.
constexpr int kDrawMinMoves = 9;
constexpr int kDrawLowClock = 10;

// The pieces of one side by kind, beside its king.
struct Material {
    // A snapshot of the seat's counters. It does not follow later recounts, so updateNumerChess()
    // must have run before one is built.
    int pawns, knights, light, dark, rooks, queens, kings;

    explicit Material(const PLAYER_INFO& s)
        : pawns(s.numPawn),
          knights(s.numKnight),
          light(s.numLightBishop),
          dark(s.numDarkBishop),
          rooks(s.numRook),
          queens(s.numQueen),
          kings(s.numKing) {}

    // The king is left out, so 0 means a bare king.
    int others() const { return pawns + knights + light + dark + rooks + queens; }
    bool loneKing() const { return kings > 0 && others() == 0; }
    bool oneKnight() const { return kings > 0 && knights == 1 && others() == 1; }
    // A king and dark-square bishops only (none counts).
    bool darkBishopsOnly() const { return kings > 0 && others() == dark; }
    // A lone king passes too, since 0 == 0. Callers that need a real bishop also test light > 0.
    bool lightBishopsOnly() const { return kings > 0 && others() == light; }
};

// Pieces of a side that copies of the list keep safe from trials.
std::vector<stage::RefPtr<Chess>> piecesOf(const ChessBoard& board, const TeamCode& team) {
    std::vector<stage::RefPtr<Chess>> own;
    for (const auto& piece : board.pieces) {
        // A piece without a square is off the board and is left out, so callers can use getPos()
        // as the start of a move.
        if (piece->getTeam() == team && !piece->getPos().empty()) own.push_back(piece);
    }
    return own;
}

}  // namespace

bool Local::haveAvailMove(const TeamCode& team) {
    return board()->hasLegalMove(team);
}

// Whether `other`, to move, could leave `mover` without a move and not in
// check: the fifty-move rule then waits, since that reply would stalemate.
bool Local::finishRulesStalemateEscape(const TeamCode& mover, const TeamCode& other) {
    ChessBoard* chessBoard = board();
    for (const auto& piece : piecesOf(*chessBoard, other)) {
        for (const SquarePos& to : chessBoard->legalMoves(*piece)) {
            const ChessBoard::TrialMove trial(*chessBoard, piece->getPos(), to);
            // checkChecking() takes the side that gives check. Here `other` must not be checking
            // `mover`, or the position would be mate and not stalemate.
            if (!chessBoard->checkChecking(other) && !chessBoard->hasLegalMove(mover)) return true;
        }
    }
    return false;
}

// Judges the position with the move already on the board: handleMove holds a trial move around
// this call, and handlePromote puts the chosen piece in the pawn's place. The order decides which
// result is reported when several fit: mate and stalemate come before the draws by rule.
int Local::checkFinish(const Chess& piece) {
    ChessBoard* chessBoard = board();
    const TeamCode& mover = piece.getTeam();
    const TeamCode other = getOpponent(mover);
    const bool check = chessBoard->checkChecking(mover);
    if (!haveAvailMove(other)) {
        if (check) {
            // handleFinish reads the winner of a mate from teamToMove_, which handleMove and
            // handlePromote have already passed to the other side. Without this line the mated
            // side would be named the winner.
            teamToMove_ = mover;
            return FINISH_CHECKMATE;
        }
        return FINISH_STALEMATE;
    }
    const int seat = seatOfTeam(mover);
    // The count is the mover's own, raised by handleMove before this call. A move that gives check
    // does not end the game by this rule.
    if (!check && seat >= 0 && seats_[seat].quietMoves == kFiftyMoves &&
        !finishRulesStalemateEscape(mover, other)) {
        return FINISH_FIFTY_MOVE;
    }
    // This recounts the material from the map, so a capture or promotion that is only being tried
    // is included.
    if (checkDrawnLL()) return FINISH_INSUFFICIENT;
    if (chessBoard->countMapPicture() == 2) {
        return check ? FINISH_CHECK_THREE_FOLD : FINISH_THREE_FOLD;
    }
    return FINISH_NONE;
}

// Rebuilds the counters of both seats from boardMap, starting from zero, so they are right only
// until the board next changes. Without a board they all stay at zero.
void Local::updateNumerChess() {
    const ChessBoard* chessBoard = board();
    for (PLAYER_INFO& seat : seats_) {
        seat.numPawn = seat.numKnight = seat.numLightBishop = seat.numDarkBishop = 0;
        seat.numRook = seat.numQueen = seat.numKing = 0;
        if (!chessBoard) continue;
        for (int x = 0; x < 8; ++x) {
            for (int y = 0; y < 8; ++y) {
                const PieceCode& code = chessBoard->boardMap[x][y];
                if (code.empty() || teamOfCode(code) != seat.team) continue;
                switch (code[0]) {
                    case 'P':
                        ++seat.numPawn;
                        break;
                    case 'N':
                        ++seat.numKnight;
                        break;
                    // The square's colour comes from the parity of x + y: c1 is 2 + 0, even and
                    // dark, while f1 is 5 + 0, odd and light.
                    case 'B':
                        ((x + y) % 2 == 1 ? seat.numLightBishop : seat.numDarkBishop)++;
                        break;
                    case 'R':
                        ++seat.numRook;
                        break;
                    case 'Q':
                        ++seat.numQueen;
                        break;
                    case 'K':
                        ++seat.numKing;
                        break;
                    default:
                        break;
                }
            }
        }
    }
}

// Weak means a bare king, a king with bishops that all stand on one colour, or a king with a
// single knight. Bishops on both colours, or any pawn, rook or queen, make the answer false. The
// counters are refreshed as a side effect.
bool Local::isWeakSide(const TeamCode& team) {
    updateNumerChess();
    const int seat = seatOfTeam(team);
    if (seat < 0) return false;
    const Material m(seats_[seat]);
    return m.loneKing() || (m.dark > 0 && m.darkBishopsOnly()) ||
           (m.light > 0 && m.lightBishopsOnly()) || m.oneKnight();
}

// Each seat takes the role of `own` in turn, so a pairing needs to be written in one direction
// only. A king against king and dark bishop is found from the bare king's seat: it has 0 dark
// bishops out of 0 pieces, which darkBishopsOnly() accepts, and the other side has 1.
bool Local::checkDrawnLL() {
    updateNumerChess();
    return std::ranges::any_of(seats_, [this](const PLAYER_INFO& seat) {
        const int otherSeat = seatOfTeam(getOpponent(seat.team));
        if (otherSeat < 0 || !isWeakSide(seats_[otherSeat].team)) return false;
        const Material own(seat);
        const Material other(seats_[otherSeat]);
        return (own.loneKing() && other.loneKing()) || (own.loneKing() && other.oneKnight()) ||
               (own.darkBishopsOnly() && other.dark > 0 && other.darkBishopsOnly()) ||
               (own.lightBishopsOnly() && other.light > 0 && other.lightBishopsOnly());
    });
}

bool Local::isStrongSide(const TeamCode& team) {
    updateNumerChess();
    const int seat = seatOfTeam(team);
    const int otherSeat = seatOfTeam(getOpponent(team));
    if (seat < 0 || otherSeat < 0) return false;
    // Both calls recount the material, so the snapshots below are taken after them. The branches
    // that follow match the weak cases of isWeakSide(); a new case added there gives false here
    // until it gets a branch too.
    if (checkDrawnLL() || !isWeakSide(getOpponent(team))) return false;
    const Material side(seats_[seat]);
    const Material other(seats_[otherSeat]);
    const bool heavy = side.queens > 0 || side.rooks > 0;
    if (other.loneKing()) return side.others() > 0;
    if (other.dark > 0 && other.darkBishopsOnly()) {
        return heavy && side.pawns == 0 && side.knights == 0 && side.light == 0;
    }
    if (other.light > 0 && other.lightBishopsOnly()) {
        return heavy && side.pawns == 0 && side.knights == 0 && side.dark == 0;
    }
    if (other.oneKnight()) return side.queens > 0 && side.others() == side.queens;
    return false;
}

void Local::handleFinish(int type, const std::string& name) {
    // The first result stands. A second call, such as a timeout after a mate, must not count the
    // game twice in the profile.
    if (playState_ == kFinished) return;
    playState_ = kFinished;
    // Stays empty for a draw, and the steps below read it that way.
    TeamCode winner;
    switch (type) {
        case FINISH_CHECKMATE:
            winner = teamToMove_;
            break;
        case FINISH_RESIGN:
            // Against the computer the name tells who resigned. Between two people the side to
            // move resigns and the name is not used.
            winner = againstComputer_ ? getOpponent(getTeam(name)) : getOpponent(teamToMove_);
            break;
        case FINISH_TIME_OUT:
            // teamToMove_ is the side whose time ran out. If isStrongSide() holds for it, the loss
            // becomes a draw and `type` changes with it, so the finish event carries the new type.
            if (isStrongSide(teamToMove_)) {
                type = FINISH_TIME_OUT_DRAW;
            } else {
                winner = getOpponent(teamToMove_);
            }
            break;
        default:
            break;
    }

    // The profile counts only decided games against the computer; draws and games between two
    // people leave it alone.
    if (againstComputer_ && !winner.empty()) {
        const char* computerKey = nullptr;
        if (getUserTeam() == winner) {
            profile_.WIN = stored::incremented(profile_.WIN);
            computerKey = store_keys::kComputerLosses;
        } else {
            profile_.LOSE = stored::incremented(profile_.LOSE);
            computerKey = store_keys::kComputerWins;
        }
        // The computer's counter goes into the same commit as the profile, so a user's win and the
        // computer's loss are stored together.
        updateUserInfor(computerKey);
    }

    HostEvent data;
    HostArray results(data);
    for (const PLAYER_INFO& seat : seats_) {
        stage::log("Player%d name: %s", seat.seat, seat.name.c_str());
        HostEvent result;
        // In a draw no seat gets isWin, as the winner is empty.
        result.add("name", seat.name).add("isWin", !winner.empty() && seat.team == winner);
        results.push(result);
    }
    data.add("ArrP", results.value());
    // Nothing of this game may act any more: no stored move, search or timer.
    endGameEpoch();
    HostEvent event("finish");
    event.add("type", type).addText("data", data);
    sendGamePacket(event.value());
}

// A rough weight of a side's attacking force, used only to answer draw offers. The king adds
// nothing. A queen, a rook and a pawn far from promotion give 2.5 + 1.0 + 0.1 = 3.6.
float Local::drawPoints(const TeamCode& team) {
    float sum = 0;
    for (const auto& piece : piecesOf(*board(), team)) {
        const std::string& type = piece->getType();
        const int y = piece->getPosY();
        if (type == "Q") {
            sum += 2.5f;
        } else if (type == "R") {
            sum += 1.0f;
        } else if (type == "N") {
            sum += 0.7f;
        } else if (type == "B") {
            sum += 0.6f;
        } else if (type == "P") {
            // A pawn's worth depends on the ranks it still has to go. A white pawn on y = 6 has 7
            // - 6 = 1 left and counts 2.0; a black one on y = 2 has 2 left and counts 0.6.
            const int stepsLeft = team == kWhite ? 7 - y : y;
            sum += stepsLeft == 1 ? 2.0f : stepsLeft == 2 ? 0.6f : 0.1f;
        }
    }
    return sum;
}

void Local::handleOfferDraw() {
    if (!gameSettled()) return;
    ChessBoard* chessBoard = board();
    const TeamCode offering = againstComputer_ ? getUserTeam() : teamToMove_;
    const TeamCode other = getOpponent(offering);
    const int offeringSeat = seatOfTeam(offering);
    const int otherSeat = seatOfTeam(other);
    if (offeringSeat < 0 || otherSeat < 0) return;
    const int left = counterOf(offering, SeatCounter::Draw);
    // With no offers left the request is dropped and no packet is sent.
    if (left <= 0) return;

    bool accept = false;
    if (chessBoard->checkChecking(other)) {
        stage::log("Handle Draw %s | Checking", offering.c_str());
    } else {
        const float own = drawPoints(offering);
        const float theirs = drawPoints(other);
        // The offer is taken only when the side making it stands better by points; equal sums
        // refuse. The tests below can only turn a yes into a no.
        accept = own > theirs;
        stage::log("Handle Draw %s | Turn point %f | Opponent point %f", offering.c_str(),
                   static_cast<double>(own), static_cast<double>(theirs));
        if (seats_[offeringSeat].movesMade <= kDrawMinMoves) {
            accept = false;
            stage::log("Handle Draw %s | Turn < 10", offering.c_str());
        }
        bool mateInOne = false;
        for (const auto& piece : piecesOf(*chessBoard, other)) {
            piece->updateMove();
            for (const SquarePos& to : piece->getMove()) {
                const ChessBoard::TrialMove trial(*chessBoard, piece->getPos(), to);
                // A reply that gives check and leaves the offering side no legal move is mate, and
                // a side that can mate at once does not agree to a draw.
                if (chessBoard->checkChecking(other) && !chessBoard->hasLegalMove(offering)) {
                    mateInOne = true;
                    break;
                }
            }
            // The inner break leaves only the loop over one piece's moves; this one ends the
            // search.
            if (mateInOne) break;
        }
        if (mateInOne) {
            accept = false;
            stage::log("Handle Draw %s | End game", offering.c_str());
        }
        const int ownClock = clockOf(seats_[offeringSeat].name);
        const int theirClock = clockOf(seats_[otherSeat].name);
        // Both conditions must hold: 8 against 30 refuses, while 8 against 5 does not, since the
        // offering side is then ahead on time.
        if (ownClock < theirClock && ownClock <= kDrawLowClock) {
            accept = false;
            stage::log("Handle Draw %s | Time end", offering.c_str());
        }
    }
    // The offer is spent whether it is accepted or refused.
    setCounterOf(offering, SeatCounter::Draw, left - 1);
    if (accept) {
        // An agreed draw has no winner, so the name is not read. The screens learn of it from the
        // finish event; the "draw" event below is sent for refusals only.
        handleFinish(FINISH_DRAW_AGREE, "");
        return;
    }
    HostEvent event("draw");
    event.add("msg", ConfigLoader::CFS("txt_refuse_offer")).add("time", left - 1);
    sendGamePacket(event.value());
}
