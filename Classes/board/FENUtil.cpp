/*
 * Cuts a position text into its blank-separated fields and loads a position into a board. Loading
 * follows a fixed order: the placement becomes a map, the board is updated from that map, and only
 * then are pieces enabled by side and their moved flags set from the castling field. The last two
 * steps walk the board's piece list, so they must come after the update. A text with the wrong
 * field count yields empty strings, and loading then goes on with an empty map.
 */
#include "board/FENUtil.h"

#include <cctype>
#include <string_view>
#include <vector>

#include "board/Chess.h"
#include "board/ChessBoard.h"
#include "services/Log.h"

namespace {

constexpr std::size_t kFieldCount = 6;

// Each castling letter frees one rook and its king, on their home squares.
struct CastlingToken {
    char letter;
    const char* rook;
    const char* rookSquare;
    const char* king;
    const char* kingSquare;
};

constexpr CastlingToken kCastlingTokens[] = {
    {'K', "RW", "h1", "KW", "e1"},
    {'Q', "RW", "a1", "KW", "e1"},
    {'k', "RB", "h8", "KB", "e8"},
    {'q', "RB", "a8", "KB", "e8"},
};

// Two blanks in a row produce an empty field and so raise the count, while one trailing blank adds
// none because the loop ends at the text's end.
std::vector<std::string> splitFields(const std::string& fen) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (start < fen.size()) {
        const std::size_t blank = fen.find(' ', start);
        if (blank == std::string::npos) {
            fields.push_back(fen.substr(start));
            break;
        }
        fields.push_back(fen.substr(start, blank - start));
        start = blank + 1;
    }
    return fields;
}

// The map's outer index is the file, so each log line shows one file from rank 1 up, not a rank.
void logMap(const BoardMap& map) {
    for (const auto& file : map) {
        std::string line;
        for (const PieceCode& code : file) line += (code.empty() ? "__" : code) + " ";
        stage::log("%s", line.c_str());
    }
}

// Both name and square must match, so a castling letter leaves a king or rook that is away from
// home marked as moved.
void freePiece(ChessBoard& board, const char* name, const char* square) {
    for (const auto& piece : board.pieces) {
        if (piece->getName() == name && piece->getPos() == square) piece->moved = false;
    }
}

}  // namespace

std::string FENUtil::getData(const std::string& fen, FEN_TYPE type) {
    const std::vector<std::string> fields = splitFields(fen);
    if (fields.size() != kFieldCount) {
        stage::log("FEN DATA SIZE ERROR | Size %lu | FEN %s",
                   static_cast<unsigned long>(fields.size()), fen.c_str());
        return "";
    }
    switch (type) {
        case FEN_PLACEMENT:
            return fields[0];
        case FEN_SIDE:
            // Subtracting 32 turns an ASCII lower-case letter into upper case: 'w' (119) becomes
            // 'W' (87), the form that team codes have. The field must therefore be in lower case.
            return fields[1].empty() ? "" : std::string(1, static_cast<char>(fields[1][0] - 32));
        case FEN_CASTLING:
            return fields[2];
        case FEN_HALFMOVE:
            return fields[4];
        case FEN_FULLMOVE:
            return fields[5];
    }
    return "";
}

BoardMap FENUtil::parsePlacement(const std::string& placement) {
    BoardMap map;
    int row = 0;
    int file = 0;
    for (const char c : placement) {
        if (c == '/') {
            ++row;
            file = 0;
            continue;
        }
        if (std::isdigit(static_cast<unsigned char>(c))) {
            file += c - '0';
            // A count of exactly 8 means a full row and is fine. Beyond that the loop must stop at
            // once, since a following '/' would reset the count and hide the overflow from the
            // check below.
            if (file > 8) break;
            continue;
        }
        const char type = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (row > 7 || file > 7 ||
            std::string_view("KQRBNP").find(type) == std::string_view::npos) {
            // 9 is out of range on purpose, so that a bad letter or a piece past the edge is
            // rejected by the same check as an overlong row.
            file = 9;
            break;
        }
        // The text starts at rank 8, so rows are flipped: in "8/p7" the pawn has row 1 and file 0
        // and lands in map[0][6], which is a7, as "PB".
        map[file][7 - row] =
            std::string(1, type) + (std::islower(static_cast<unsigned char>(c)) ? "B" : "W");
        ++file;
    }
    // Too many rows made of digits alone are caught only here. Short rows pass, and their
    // remaining squares stay empty.
    if (row > 7 || file > 8) {
        stage::log("FEN PLACEMENT OUTSIDE THE BOARD | %s", placement.c_str());
        return {};
    }
    return map;
}

void FENUtil::parseFEN(const std::string& fen, ChessBoard* board, bool animate) {
    if (!board) return;
    board->showMoveHints = true;
    const BoardMap map = parsePlacement(getData(fen, FEN_PLACEMENT));
    stage::log("FEN MAP");
    logMap(map);
    board->updateBoard(map, animate, true);

    const std::string side = getData(fen, FEN_SIDE);
    for (const auto& piece : board->pieces) piece->setEnable(piece->getTeam() == side);

    const std::string castling = getData(fen, FEN_CASTLING);
    // Kings and rooks all start as moved, then each letter frees its pair. With "Kq" the pieces on
    // h1, e1, a8 and e8 are freed; "-" matches no token and frees none.
    for (const auto& piece : board->pieces) {
        if (piece->getType() == "R" || piece->getType() == "K") piece->moved = true;
    }
    for (const char letter : castling) {
        for (const CastlingToken& token : kCastlingTokens) {
            if (token.letter != letter) continue;
            freePiece(*board, token.rook, token.rookSquare);
            freePiece(*board, token.king, token.kingSquare);
        }
    }
}
