// The SAN side of PGNUtil: writing a board move and reading one back.

#include "board/PGNUtil.h"

#include <algorithm>

#include "app/CurrentBoardProvider.h"
#include "board/Chess.h"
#include "board/ChessBoard.h"

namespace {

bool contains(const std::string& text, char c) {
    return text.find(c) != std::string::npos;
}

// An empty team means the side whose turn it is on the current board.
TeamCode sideOf(const TeamCode& team) {
    return team.empty() ? currentTeam() : team;
}

// A non-castling SAN without its piece letter, capture sign and suffixes:
// the disambiguation (file, rank or both) followed by the destination.
std::string coreOf(const std::string& san) {
    // "Nbxd7+" becomes "Nbxd7", then "bxd7", then "bd7"; "exd8=Q#" ends as "ed8".
    std::string core = san;
    std::erase(core, '#');
    std::erase(core, '+');
    if (const std::size_t promotion = core.find('='); promotion != std::string::npos) {
        core.erase(promotion);
    }
    // A pawn move has no piece letter, so its first character is a file and must stay.
    if (PGNUtil::getPieceType(san) != "P" && !core.empty()) core.erase(0, 1);
    if (const std::size_t capture = core.find('x'); capture != std::string::npos) {
        core.erase(capture, 1);
    }
    return core;
}

// The last two characters are the destination and what precedes them is the hint: "Nbd7" gives
// "b", "Nd7" gives nothing. A pawn capture such as "exd5" gives "e", so its origin file narrows
// the search as well.
std::string disambiguationOf(const std::string& san) {
    if (san.empty() || san[0] == 'O') return "";
    const std::string core = coreOf(san);
    return core.size() > 2 ? core.substr(0, core.size() - 2) : "";
}

std::string checkMark(ChessBoard& board, const SquarePos& from, const SquarePos& to,
                      const TeamCode& team) {
    // The trial object lives until the function returns, so the check test runs while the move is
    // being tried.
    const ChessBoard::TrialMove trial(board, from, to);
    return board.checkChecking(team) ? "+" : "";
}

// Names the origin only as far as the like pieces that could also go there
// make it necessary: its file, else its rank, else both.
std::string disambiguate(ChessBoard& board, const Chess& mover, const SquarePos& to) {
    const GridPos origin = GridPos::of(mover.getPos());
    bool rivals = false;
    bool fileShared = false;
    bool rankShared = false;
    for (const auto& other : board.pieces) {
        // The name holds both type and team, so only like pieces of the same side count as rivals.
        if (other.get() == &mover || other->getName() != mover.getName()) continue;
        const GridPos at = GridPos::of(other->getPos());
        if (!at.onBoard() || at == origin) continue;
        // The rival's target list has to be rebuilt before it is read, as it may date from an
        // earlier position.
        other->updateMove();
        const std::vector<SquarePos> targets = other->getMove();
        if (std::find(targets.begin(), targets.end(), to) == targets.end()) continue;
        // A rival that could not legally make the move causes no ambiguity and adds no hint.
        if (!board.isLegal(*other, to)) continue;
        rivals = true;
        fileShared = fileShared || at.x == origin.x;
        rankShared = rankShared || at.y == origin.y;
    }
    if (!rivals) return "";
    SquarePos square = origin.text();
    // With knights on b1 and f3 both able to reach d2, the file is enough and the b1 knight gives
    // "b". With rooks on a1 and a8 both able to reach a4, the file is shared, so the a1 rook gives
    // "1". Both are needed only when rivals share the file and the rank.
    if (!fileShared) return square.substr(0, 1);
    if (!rankShared) return square.substr(1, 1);
    return square;
}

}  // namespace

std::string PGNUtil::makePGNMove(const SquarePos& from, const SquarePos& to) {
    ChessBoard* board = currentBoard();
    Chess* mover = board ? board->findChess(from) : nullptr;
    const GridPos target = GridPos::of(to);
    if (!mover || !target.onBoard()) return "";
    // Holds a reference to the mover while the calls below work on the board.
    const stage::RefPtr<Chess> keep(mover);
    const TeamCode team = mover->getTeam();
    // Castling is written without a piece letter or destination, so it is settled before the
    // general form. Landing file 2 is c, the queen side.
    if (isCastlingStep(mover->getType(), mover->getTeam(), GridPos::of(from), target)) {
        return (target.x == 2 ? "O-O-O" : "O-O") + checkMark(*board, from, to, team);
    }
    const bool pawn = mover->getType() == "P";
    const bool capture = board->getPrisoner(from, to) != nullptr;
    const std::string letter = pawn ? "" : mover->getType();
    // A capturing pawn names its origin file, as in "exd5", and a push names none. Other pieces
    // get a hint only when a rival requires it.
    const std::string disambiguation =
        pawn ? (capture ? from.substr(0, 1) : "") : disambiguate(*board, *mover, to);
    return letter + disambiguation + (capture ? "x" : "") + to + checkMark(*board, from, to, team);
}

// Candidates are narrowed by name, file and rank from the text before their target lists are
// rebuilt. Castling takes the same path: "O-O" for White looks for "KW" with the target g1, which
// the king lists when castling is open.
Chess* PGNUtil::getPiece(const std::string& san, const TeamCode& team) {
    ChessBoard* board = currentBoard();
    const TeamCode side = sideOf(team);
    if (san.empty() || !board || side.empty() || board->pieces.empty()) return nullptr;
    const PieceCode name = getPieceName(san, side);
    const SquarePos target = getMove(san, side);
    const std::string file = getCol(san);
    const std::string rank = getRow(san);
    Chess* firstFit = nullptr;
    for (const auto& piece : board->pieces) {
        const SquarePos& at = piece->getPos();
        // The length test also guards the reads of at[0] and at[1] below.
        if (piece->getName() != name || at.size() != 2) continue;
        if (!file.empty() && at[0] != file[0]) continue;
        if (!rank.empty() && at[1] != rank[0]) continue;
        piece->updateMove();
        const std::vector<SquarePos> targets = piece->getMove();
        if (std::find(targets.begin(), targets.end(), target) == targets.end()) continue;
        // The first legal candidate wins at once. One that reaches the square but fails the
        // legality test is kept as a fallback, so a non-null result does not prove that the move
        // is legal.
        if (board->isLegal(*piece, target)) return piece.get();
        if (!firstFit) firstFit = piece.get();
    }
    return firstFit;
}

SquarePos PGNUtil::getOpos(const std::string& san, const TeamCode& team) {
    const Chess* piece = getPiece(san, team);
    return piece ? piece->getPos() : "";
}

SquarePos PGNUtil::getNpos(const std::string& san, const TeamCode& team) {
    return getMove(san, team);
}

// Pawn moves start with a lower-case file letter, so anything but an ASCII capital counts as a
// pawn, including an empty text. 'O' stands for castling and is reported as the king.
std::string PGNUtil::getPieceType(const std::string& san) {
    if (san.empty() || san[0] < 'A' || san[0] > 'Z') return "P";
    if (san[0] == 'O') return "K";
    return san.substr(0, 1);
}

// "Nf3" for White gives "NW", the same form as the codes in a board map.
PieceCode PGNUtil::getPieceName(const std::string& san, const TeamCode& team) {
    if (san.empty()) return "";
    return getPieceType(san) + sideOf(team);
}

SquarePos PGNUtil::getMove(const std::string& san, const TeamCode& team) {
    if (san.empty()) return "";
    if (san[0] == 'O') {
        std::string rest = san;
        std::erase(rest, '+');
        std::erase(rest, '#');
        rest.erase(0, 1);
        // The check signs and the first 'O' are gone by now, so "O-O+" has become "-O" and gives
        // "g"; with White's rank that makes "g1".
        const std::string file = rest == "-O-O" ? "c" : rest == "-O" ? "g" : "";
        const TeamCode side = sideOf(team);
        const std::string rank = side == kWhite ? "1" : side == kBlack ? "8" : "";
        return file + rank;
    }
    const std::string core = coreOf(san);
    // The destination is the last two characters of the core, as in "Rad1", whose core "ad1" gives
    // "d1". A shorter core is returned as it is.
    return core.size() > 2 ? core.substr(core.size() - 2) : core;
}

// Only the hint is searched, so the destination's own file is not mistaken for one. "Qh4e1" has
// the hint "h4" and gives "h" here and "4" from getRow().
std::string PGNUtil::getCol(const std::string& san) {
    const std::string hint = disambiguationOf(san);
    const auto file =
        std::find_if(hint.begin(), hint.end(), [](char c) { return c >= 'a' && c <= 'h'; });
    return file == hint.end() ? "" : std::string(1, *file);
}

std::string PGNUtil::getRow(const std::string& san) {
    const std::string hint = disambiguationOf(san);
    const auto rank =
        std::find_if(hint.begin(), hint.end(), [](char c) { return c >= '1' && c <= '8'; });
    return rank == hint.end() ? "" : std::string(1, *rank);
}

std::string PGNUtil::getPromoteType(const std::string& san) {
    const std::size_t sign = san.find('=');
    // Takes one character after the sign, so "e8=Q+" gives "Q". A text ending in "=" gives an
    // empty result.
    return sign == std::string::npos || sign + 1 >= san.size() ? "" : san.substr(sign + 1, 1);
}

bool PGNUtil::isCapture(const std::string& san) {
    return contains(san, 'x');
}

bool PGNUtil::captureSignFits(const ChessBoard& board, const std::string& san,
                              const SquarePos& from, const SquarePos& to) {
    return isCapture(san) == (board.getPrisoner(from, to) != nullptr);
}

// Looks for "+" alone; a mating move marked "#" is reported by isEnd() instead.
bool PGNUtil::isChecking(const std::string& san) {
    return contains(san, '+');
}

bool PGNUtil::isPromote(const std::string& san) {
    return contains(san, '=');
}

bool PGNUtil::isEnd(const std::string& san) {
    return contains(san, '#');
}

stage::Scene* PGNUtil::getGameView() {
    const CurrentBoardProvider* provider = CurrentBoardProvider::installed();
    // The scene kind is tested first, so a lesson scene is not returned as a game scene; without a
    // provider the result is null.
    return provider && provider->boardSceneKind() == CurrentBoardProvider::SceneKind::Game
               ? provider->boardScene()
               : nullptr;
}

stage::Scene* PGNUtil::getLessonView() {
    const CurrentBoardProvider* provider = CurrentBoardProvider::installed();
    return provider && provider->boardSceneKind() == CurrentBoardProvider::SceneKind::Lesson
               ? provider->boardScene()
               : nullptr;
}

ChessBoard* PGNUtil::getBoard() {
    return currentBoard();
}

// The list is a snapshot of plain pointers that do not keep the pieces alive, so use it only while
// the board still holds them. It is empty without a board.
std::vector<Chess*> PGNUtil::getChess() {
    std::vector<Chess*> list;
    if (const ChessBoard* board = currentBoard()) {
        for (const auto& piece : board->pieces) list.push_back(piece.get());
    }
    return list;
}

TeamCode PGNUtil::getTeamTurn() {
    return currentTeam();
}
