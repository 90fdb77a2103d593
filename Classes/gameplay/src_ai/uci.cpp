/*
 * Turns a line of search arguments into limits and starts the engine's search, and converts
 * values, squares and moves to text. The way back from text to move has no parser of its own: it
 * writes out the legal moves of the position with the same function and compares, so the two
 * directions cannot drift apart.
 */
#include "uci.h"

#include <cstdio>
#include <sstream>

#include "engine_host.h"
#include "movegen.h"
#include "search.h"
#include "thread.h"

void UCI::findComputerMove(Position& pos, std::istream& is, StateListPtr& states) {
    Search::LimitsType limits;
    std::string token;
    bool ponderMode = false;

    limits.startTime = now();  // as early as possible

    // The searchmoves word takes the rest of the line, so it must come last: in "searchmoves e2e4
    // depth 5" the words depth and 5 would be read as moves too. Unknown words are skipped.
    while (is >> token)
        if (token == "searchmoves")
            while (is >> token) limits.searchmoves.push_back(UCI::to_move(pos, token));

        else if (token == "wtime")
            is >> limits.time[WHITE];
        else if (token == "btime")
            is >> limits.time[BLACK];
        else if (token == "winc")
            is >> limits.inc[WHITE];
        else if (token == "binc")
            is >> limits.inc[BLACK];
        else if (token == "movestogo")
            is >> limits.movestogo;
        else if (token == "depth")
            is >> limits.depth;
        else if (token == "nodes")
            is >> limits.nodes;
        else if (token == "movetime")
            is >> limits.movetime;
        else if (token == "mate")
            is >> limits.mate;
        else if (token == "perft")
            is >> limits.perft;
        else if (token == "infinite")
            limits.infinite = 1;
        else if (token == "ponder")
            ponderMode = true;

    Threads.start_thinking(pos, states, limits, ponderMode);
}

std::string UCI::value(Value v) {
    ENGINE_CHECK(-VALUE_INFINITE < v && v < VALUE_INFINITE);

    std::stringstream ss;

    // Scores close to VALUE_MATE are told in moves, not plies: VALUE_MATE - 3 gives (3 + 1) / 2 =
    // 2, and -VALUE_MATE + 4 gives -4 / 2 = -2.
    if (abs(v) < VALUE_MATE - MAX_PLY)
        ss << "cp " << v * 100 / PawnValueEg;
    else
        ss << "mate " << (v > 0 ? VALUE_MATE - v + 1 : -VALUE_MATE - v) / 2;

    return ss.str();
}

std::string UCI::square(Square s) {
    return std::string{char('a' + file_of(s)), char('1' + rank_of(s))};
}

std::string UCI::move(Move m, bool chess960) {
    Square from = from_sq(m);
    Square to = to_sq(m);

    if (m == MOVE_NONE) return "(none)";

    if (m == MOVE_NULL) return "0000";

    // Castling is stored as king takes rook; standard notation names the
    // king's target square instead.
    if (type_of(m) == CASTLING && !chess960)
        to = make_square(to > from ? FILE_G : FILE_C, rank_of(from));

    std::string move = UCI::square(from) + UCI::square(to);

    // The piece type number picks the letter, so the string must keep the order of that
    // enumeration; the leading blank puts p at index 1.
    if (type_of(m) == PROMOTION) move += " pnbrqk"[promotion_type(m)];

    return move;
}

Move UCI::to_move(const Position& pos, std::string& str) {
    // Changes the caller's own string, so that e7e8Q matches the generated e7e8q.
    if (str.length() == 5) str[4] = char(tolower(str[4]));

    for (const auto& m : MoveList<LEGAL>(pos)) {
        const std::string text = UCI::move(m, pos.is_chess960());
        std::printf("\n---------- Move String : %s -----------\n", text.c_str());
        if (str == text) return m;
    }

    return MOVE_NONE;
}
