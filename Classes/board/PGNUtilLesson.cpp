// The lesson-text side of PGNUtil: tag lines and the annotated move line.

#include <cctype>

#include "board/PGNUtil.h"

namespace {

const char* const kStartPosition = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// A move number such as "12." or "1...", at the start of a token.
std::size_t moveNumberLength(const std::string& token) {
    std::size_t digits = 0;
    while (digits < token.size() && std::isdigit(static_cast<unsigned char>(token[digits]))) {
        ++digits;
    }
    std::size_t end = digits;
    while (end < token.size() && token[end] == '.') ++end;
    return digits > 0 && end > digits ? end : 0;
}

// A game result ("1-0", "0-1", "1/2-1/2") holds a "-"; castling does too, but
// with "O".
bool isResult(const std::string& move) {
    return move.find('-') != std::string::npos && move.find('O') == std::string::npos;
}

}  // namespace

std::vector<std::string> PGNUtil::parsePGN(const std::string& pgn) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < pgn.size()) {
        const std::size_t end = pgn.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(pgn.substr(start));
            break;
        }
        lines.push_back(pgn.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string PGNUtil::getData(const std::string& pgn, const std::string& tag) {
    const std::vector<std::string> lines = parsePGN(pgn);
    if (tag == "Move") return lines.empty() ? "" : getMoveData(lines.back());
    for (const std::string& line : lines) {
        if (line.find(tag) == std::string::npos) continue;
        const std::size_t open = line.find('"');
        if (open == std::string::npos) return line;
        const std::size_t close = line.find('"', open + 1);
        return line.substr(open + 1,
                           close == std::string::npos ? std::string::npos : close - open - 1);
    }
    return tag == "FEN" ? kStartPosition : "";
}

// Reads the line as tokens: move numbers, moves and braced comments. The list
// starts at the first move number, so a line without one holds no moves; a
// number, "-" or "#" inside a comment is only text.
std::string PGNUtil::getMoveData(const std::string& line) {
    std::vector<std::string> notes;
    bool numbered = false;
    bool mated = false;
    std::size_t at = 0;
    while (at < line.size()) {
        if (isBlank(line[at])) {
            ++at;
            continue;
        }
        if (line[at] == '{') {
            const std::size_t close = line.find('}', at + 1);
            const std::size_t end = close == std::string::npos ? line.size() : close;
            if (numbered && !notes.empty()) {
                notes.back() += " \"" + line.substr(at + 1, end - at - 1) + "\"";
            }
            at = close == std::string::npos ? line.size() : close + 1;
            continue;
        }
        std::size_t end = at;
        while (end < line.size() && !isBlank(line[end]) && line[end] != '{') ++end;
        std::string token = line.substr(at, end - at);
        at = end;
        const std::size_t number = moveNumberLength(token);
        if (number > 0) {
            numbered = true;
            token.erase(0, number);
        }
        if (!numbered || token.empty()) continue;
        // A mating move still takes the comment after it, then the list ends.
        if (mated || isResult(token)) break;
        notes.push_back(token);
        mated = token.find('#') != std::string::npos;
    }
    std::string list;
    for (const std::string& note : notes) list += note + "|";
    return list;
}
