// Feeds any text, as a lesson, to the lesson-text reader, then plays the lesson's reading on the
// board as a lesson scene starts it: its FEN tag loaded, and each move of its move list read for
// the side whose turn it is. The lines join back into the text, the move list is a list of
// entries each closed by "|", and reading the moves leaves the board as the FEN loaded it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzBoard.h"
#include "FuzzCheck.h"
#include "board/Chess.h"
#include "board/ChessBoard.h"
#include "board/FENUtil.h"
#include "board/PGNUtil.h"

namespace {

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

std::vector<std::string> entries(const std::string& list) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t bar = list.find('|'); bar != std::string::npos; bar = list.find('|', start)) {
        out.push_back(list.substr(start, bar - start));
        start = bar + 1;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const std::vector<std::string> lines = PGNUtil::parsePGN(text);
    const std::string rejoined = joined(lines);
    FUZZ_EXPECT(rejoined == text || rejoined == text + "\n", text);

    const std::string moves = PGNUtil::getData(text, "Move");
    FUZZ_EXPECT(moves.empty() || moves.back() == '|', text);
    for (const std::string& line : lines) {
        const std::string list = PGNUtil::getMoveData(line);
        FUZZ_EXPECT(list.empty() || list.back() == '|', text);
    }
    (void)PGNUtil::getData(text, "Event");

    const std::string fen = PGNUtil::getData(text, "FEN");
    ChessBoard& board = fuzz::board();
    FENUtil::parseFEN(fen, &board, false);
    fuzz::expectBoardAgrees(text);
    const std::string loaded = fuzz::snapshot();

    TeamCode team = FENUtil::getData(fen, FEN_SIDE);
    fuzz::setCurrentTeam(team);
    for (const std::string& entry : entries(moves)) {
        const std::string san = entry.substr(0, entry.find(' '));
        Chess* piece = PGNUtil::getPiece(san, team);
        const SquarePos to = PGNUtil::getNpos(san, team);
        if (piece && board.isLegal(*piece, to)) {
            board.testBoard(piece->getPos(), to);
            board.restoreBoard(piece->getPos(), to);
        }
        // NOLINTNEXTLINE(performance-inefficient-string-concatenation): built only on failure
        FUZZ_EXPECT(fuzz::snapshot() == loaded, text + " / " + san);
        team = team == kWhite ? kBlack : kWhite;
    }
    fuzz::expectBoardAgrees(text);
    fuzz::endInput();
    return 0;
}
