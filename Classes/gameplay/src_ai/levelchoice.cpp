#include "levelchoice.h"

#include "uci.h"

namespace {

struct LevelRow {
    int rateCatch;
    int minIndex;
    int maxIndex;
};

// One row per level from 1; levels outside the table take the last row.
constexpr LevelRow LevelChoiceTable[] = {
    {3, 10, 15},  // 1
    {3, 10, 15},  // 2
    {2, 2, 5},    // 3
    {2, 2, 3},    // 4
    {2, 1, 2},    // 5
    {0, 0, 1},    // 6
    {0, 0, 1},    // 7
    {0, -1, -1},  // 8 to 18 and any other
};

constexpr int LastLevelRow = int(sizeof(LevelChoiceTable) / sizeof(LevelChoiceTable[0])) - 1;

LevelRow row_of(int level) {
    return level >= 1 && level <= LastLevelRow ? LevelChoiceTable[level - 1]
                                               : LevelChoiceTable[LastLevelRow];
}

// The user's side has taken at least C times as many pieces as the
// computer's side, and at least C pieces.
bool catching_up(const LevelChoiceInput& in, int c) {
    if (in.botTeam == "B") return in.whitePrison >= c * in.blackPrison && in.whitePrison >= c;
    if (in.botTeam == "W") return in.blackPrison >= c * in.whitePrison && in.blackPrison >= c;
    return false;
}

// The move's destination as its coordinate text names it (for castling, the
// king's target square).
bool takes_queen_at(const LevelChoiceInput& in, const std::vector<Move>& list, int i) {
    const std::string text = UCI::move(list[size_t(i)], false);
    const int file = text[2] - 'a';
    const int rank = text[3] - '1';
    return in.queenSquares[size_t(file + 8 * rank)];
}

int first_not_taking_queen(const LevelChoiceInput& in, const std::vector<Move>& list) {
    for (int i = 0; i < int(list.size()); ++i)
        if (!takes_queen_at(in, list, i)) return i;
    return -1;
}

// Level 1 prefers the tail of the ranked list.
int random_root_index(int n, EngineHost& host) {
    return n >= 10 ? host.randomInt(10, n) : n >= 5 ? host.randomInt(5, n) : host.randomInt(0, n);
}

}  // namespace

LevelChoice choose_by_level(const LevelChoiceInput& in, const std::vector<Move>& list,
                            EngineHost& host) {
    ENGINE_CHECK(!list.empty());

    const int n = int(list.size()) - 1;
    const LevelRow row = row_of(in.level);
    LevelChoice choice{0, 0, row.rateCatch, row.minIndex, row.maxIndex};

    // Level 1: a weak player who never takes a queen unless every move does,
    // and who plays its best when the user pulls ahead in captures.
    if (in.level == 1) {
        const int safe = first_not_taking_queen(in, list);
        if (catching_up(in, row.rateCatch))
            choice.index = safe >= 0 ? safe : host.randomInt(0, n);
        else {
            choice.index = random_root_index(n, host);
            if (takes_queen_at(in, list, choice.index) && safe >= 0) choice.index = safe;
        }
        return choice;
    }

    // Other levels: the best move when catching up or at full strength, else
    // a random place within the level's band (anywhere on short lists).
    if ((row.rateCatch != 0 && catching_up(in, row.rateCatch)) || row.minIndex < 0 ||
        row.maxIndex < 0)
        choice.index = 0;
    else if (n < row.maxIndex)
        choice.index = host.randomInt(0, n);
    else
        choice.index = host.randomInt(row.minIndex, row.maxIndex);
    return choice;
}
