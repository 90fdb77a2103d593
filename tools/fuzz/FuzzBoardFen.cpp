// Feeds any text to the board's FEN reader, and to the reader of a stored map picture. A text
// loads a board whose map and pieces agree, whose side to move alone is enabled, and whose
// unmoved kings and rooks stand on the home squares its castling field names; a well-formed
// placement loads exactly as written. On the loaded board every legal move of the side to move
// lands on the board, and its trial is taken back exactly.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzBoard.h"
#include "FuzzCheck.h"
#include "board/Chess.h"
#include "board/ChessBoard.h"
#include "board/FENUtil.h"

namespace {

std::vector<std::string> fields(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t blank = std::min(text.find(' ', start), text.size());
        out.push_back(text.substr(start, blank - start));
        start = blank + 1;
    }
    return out;
}

// The 64 squares of a placement, rank 8 first, "." for an empty one; empty when the placement is
// not exactly eight ranks of eight squares of known pieces.
std::string expand(const std::string& placement) {
    std::string squares;
    std::size_t rankStart = 0;
    int ranks = 1;
    for (const char c : placement) {
        if (c == '/') {
            if (squares.size() - rankStart != 8) return "";
            rankStart = squares.size();
            ++ranks;
        } else if (c >= '1' && c <= '8') {
            squares.append(static_cast<std::size_t>(c - '0'), '.');
        } else if (c != '\0' && std::strchr("KQRBNPkqrbnp", c)) {
            squares += c;
        } else {
            return "";
        }
        if (squares.size() - rankStart > 8) return "";
    }
    return ranks == 8 && squares.size() == 64 ? squares : "";
}

std::string squaresOf(const BoardMap& map) {
    std::string squares;
    for (int y = 7; y >= 0; --y) {
        for (int x = 0; x < 8; ++x) {
            const PieceCode& code = map[x][y];
            squares += code.empty()     ? '.'
                       : code[1] == 'W' ? code[0]
                                        : static_cast<char>(code[0] - 'A' + 'a');
        }
    }
    return squares;
}

bool homeSquareNamed(const Chess& piece, const std::string& castling) {
    struct Home {
        const char* name;
        const char* square;
        const char* letters;
    };
    constexpr Home kHomes[] = {{"KW", "e1", "KQ"}, {"RW", "h1", "K"}, {"RW", "a1", "Q"},
                               {"KB", "e8", "kq"}, {"RB", "h8", "k"}, {"RB", "a8", "q"}};
    return std::ranges::any_of(kHomes, [&](const Home& home) {
        return piece.getName() == home.name && piece.getPos() == home.square &&
               castling.find_first_of(home.letters) != std::string::npos;
    });
}

void checkMapPicture(const std::string& text) {
    const BoardMap map = ChessBoard::parseMap(text);
    if (map == BoardMap{}) return;
    FUZZ_EXPECT(ChessBoard::parseMap(ChessBoard::writeMap(map)) == map, text);
}

void checkLegalMoves(ChessBoard& board, const TeamCode& side, const std::string& text) {
    const std::string before = fuzz::snapshot();
    std::vector<Chess*> movers;
    for (const auto& piece : board.pieces) {
        if (piece->getTeam() == side) movers.push_back(piece.get());
    }
    // NOLINTBEGIN(performance-inefficient-string-concatenation): messages built only on failure
    for (Chess* piece : movers) {
        for (const SquarePos& to : board.legalMoves(*piece)) {
            FUZZ_EXPECT(GridPos::of(to).onBoard(), text + " / " + piece->getPos() + to);
            board.testBoard(piece->getPos(), to);
            board.restoreBoard(piece->getPos(), to);
            FUZZ_EXPECT(fuzz::snapshot() == before, text + " / " + piece->getPos() + to);
        }
    }
    // NOLINTEND(performance-inefficient-string-concatenation)
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ChessBoard& board = fuzz::board();
    checkMapPicture(text);

    FENUtil::parseFEN(text, &board, false);
    fuzz::expectBoardAgrees(text);
    FUZZ_EXPECT(ChessBoard::parseMap(ChessBoard::writeMap(board.boardMap)) == board.boardMap, text);

    const std::vector<std::string> parts = fields(text);
    const bool sixFields = parts.size() == 6;
    if (!sixFields) FUZZ_EXPECT(board.pieces.empty(), text);
    if (sixFields && !expand(parts[0]).empty()) {
        FUZZ_EXPECT(squaresOf(board.boardMap) == expand(parts[0]), text);
    }

    const TeamCode side = FENUtil::getData(text, FEN_SIDE);
    const std::string castling = FENUtil::getData(text, FEN_CASTLING);
    for (const auto& piece : board.pieces) {
        FUZZ_EXPECT(piece->isEnable() == (piece->getTeam() == side),
                    text + " / " + piece->getPos());
        const bool castles = piece->getType() == "K" || piece->getType() == "R";
        if (castles && !piece->moved) FUZZ_EXPECT(homeSquareNamed(*piece, castling), text);
    }

    fuzz::setCurrentTeam(side);
    if (side == kWhite || side == kBlack) checkLegalMoves(board, side, text);
    fuzz::endInput();
    return 0;
}
