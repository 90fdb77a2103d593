// engine_bench: runs the engine's benchmark, or the commands read from
// standard input with "-", and reports the nodes searched and their rate.
//
//   engine_bench [hash MB] [threads] [limit] [default|current|file] [limit type]
//   engine_bench -      (commands: ucinewgame, setoption name N value V,
//                        position fen F|startpos [moves ...], go ...)
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "gameplay/src_ai/benchmark.h"
#include "gameplay/src_ai/engine_host.h"
#include "gameplay/src_ai/engine_start.h"
#include "gameplay/src_ai/movegen.h"
#include "gameplay/src_ai/search.h"
#include "gameplay/src_ai/thread.h"
#include "gameplay/src_ai/uci.h"

namespace {

constexpr const char* kUsage =
    "Usage: engine_bench [hash MB] [threads] [limit] [default|current|FILE] [limit type]\n"
    "       engine_bench - < commands\n"
    "Runs the engine's benchmark (16 MB, 1 thread, depth 13 on its own positions by\n"
    "default), or the commands read from standard input (ucinewgame, setoption name N\n"
    "value V, position fen F|startpos [moves ...], go ...), and reports the nodes\n"
    "searched and their rate.\n\n"
    "  --help  show this help and exit\n";

constexpr const char* StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The bench's host: the log goes to standard error, the computer's move is
// kept for the bestmove line.
class BenchHost final : public EngineHost {
  public:
    void log(const char* format, ...) override {
        va_list args;
        va_start(args, format);
        std::vfprintf(stderr, format, args);
        va_end(args);
        std::fputc('\n', stderr);
    }
    // Both ends are included, and low must not exceed high.
    int randomInt(int low, int high) override {
        return std::uniform_int_distribution<int>(low, high)(generator);
    }
    int64_t nowMillis() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void setSuggestMove(Move) override {}
    void setBestMoveComputer(Move m) override { chosen = m; }

    // Cleared by Bench::go before a search and read back after it.
    Move chosen = MOVE_NONE;

  private:
    // The fixed seed gives the same sequence of numbers in each run, so runs can be compared.
    std::mt19937 generator{20261229};
};

// Coordinate text to a legal move, without the engine's own diagnostics.
Move parse_move(const Position& pos, std::string text) {
    // A promotion may come with a capital letter: "e7e8Q" becomes "e7e8q", the form UCI::move
    // writes. The cast is needed because std::tolower is undefined for negative char values.
    if (text.size() == 5) text[4] = char(std::tolower(static_cast<unsigned char>(text[4])));
    // Matching against the generated moves settles legality and returns the engine's own encoding,
    // with any castling, en passant or promotion mark in it.
    for (const auto& m : MoveList<LEGAL>(pos))
        if (UCI::move(m, pos.is_chess960()) == text) return m;
    return MOVE_NONE;
}

// Keeps a current position between commands, so that several go lines can follow one position
// line. It needs a started engine, since its constructor already reads Options and Threads.
class Bench {
  public:
    explicit Bench(BenchHost& h) : host(h) { setPosition(StartFen, {}); }

    // One command; a bad one reports an error line and changes nothing.
    void execute(const std::string& line) {
        std::istringstream is(line);
        std::string token;
        if (!(is >> token)) return;

        if (token == "ucinewgame")
            Search::clear();
        else if (token == "setoption")
            setOption(is);
        else if (token == "position")
            position(is);
        else if (token == "go")
            go(is);
        else
            error("Unknown command: " + line);
    }

    uint64_t nodes = 0;

  private:
    void error(const std::string& text) { std::cout << "Error: " << text << std::endl; }

    // Name and value may both hold several words, which are joined by single blanks: "name Skill
    // Level value 20" gives "Skill Level" and "20". Without the word "value" the value stays
    // empty.
    void setOption(std::istream& is) {
        std::string token;
        std::string name;
        std::string value;
        is >> token;  // "name"
        while (is >> token && token != "value") name += (name.empty() ? "" : " ") + token;
        while (is >> token) value += (value.empty() ? "" : " ") + token;
        if (Options.contains(name))
            Options[name] = value;
        else
            error("No such option: " + name);
    }

    void position(std::istream& is) {
        std::string token;
        std::string fen;
        is >> token;
        if (token == "startpos") {
            fen = StartFen;
            is >> token;  // "moves", if any
        } else if (token == "fen")
            while (is >> token && token != "moves") fen += token + " ";
        else
            return error("position needs startpos or fen");

        std::vector<std::string> moves;
        while (is >> token) moves.push_back(token);
        setPosition(fen, moves);
    }

    void setPosition(const std::string& fen, const std::vector<std::string>& moves) {
        // The new position is built in locals and installed at the end, so a bad FEN or an illegal
        // move halfway leaves the previous position in place.
        auto pos = std::make_unique<Position>();
        // The position keeps pointers to its StateInfo entries. A deque does not move its elements
        // when it grows at the end, so those pointers survive emplace_back.
        StateListPtr list(new std::deque<StateInfo>(1));
        try {
            pos->set(fen, Options["UCI_Chess960"], &list->back(), Threads.main());
        } catch (const BadFen& e) {
            return error(e.what());
        }
        for (const std::string& text : moves) {
            // Read against the position after the earlier moves: in "e2e4 e7e5" the second is
            // legal only once the first has been played.
            const Move m = parse_move(*pos, text);
            if (m == MOVE_NONE) return error("Illegal move " + text + " in " + pos->fen());
            list->emplace_back();
            pos->do_move(m, list->back());
        }
        current = std::move(pos);
        states = std::move(list);
    }

    // The engine takes over the state list; a second search of the same
    // position uses the list it kept.
    void go(std::istream& is) {
        // Copied to a string because it is used twice: parsed by the engine and searched for
        // "perft" below.
        const std::string args(std::istreambuf_iterator<char>(is), {});
        std::istringstream goArgs(args);

        host.chosen = MOVE_NONE;
        UCI::findComputerMove(*current, goArgs, states);
        // The node count and the chosen move are final only after this wait.
        Threads.main()->wait_for_search_finished();
        nodes += Threads.nodes_searched();

        // A perft run counts move paths and chooses no move, so it prints no bestmove line.
        if (args.find("perft") == std::string::npos)
            std::cout << "bestmove " << UCI::move(host.chosen, current->is_chess960()) << std::endl;
    }

    // Must be the host installed with Engine::setHost, because go reads the engine's choice from
    // it.
    BenchHost& host;
    std::unique_ptr<Position> current;
    StateListPtr states;
};

}  // namespace

int main(int argc, char* argv[]) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    BenchHost host;
    Engine::setHost(&host);

    const auto startUp = std::chrono::steady_clock::now();
    Engine::startUp();
    const auto ready = std::chrono::steady_clock::now();
    std::cerr << "Engine start-up: "
              << std::chrono::duration_cast<std::chrono::microseconds>(ready - startUp).count() /
                     1000.0
              << " ms" << std::endl;

    // The computer plays at full strength: no skill weakening, the best move.
    Options["Skill Level"] = "20";
    Threads.main()->levelInput.level = 20;

    // Built after start-up, whose options and threads it uses, and before the clock for the rate
    // starts.
    Bench bench(host);
    const auto begin = std::chrono::steady_clock::now();

    if (argc > 1 && std::string(argv[1]) == "-") {
        std::string line;
        while (std::getline(std::cin, line)) bench.execute(line);
    } else {
        // The arguments are rejoined into one stream for setup_bench, which turns them into
        // command lines like those read from standard input.
        std::string args;
        for (int i = 1; i < argc; ++i) args += std::string(argv[i]) + " ";
        std::istringstream is(args);
        // Declared before start, which points to it and so must be destroyed first.
        StateInfo st;
        Position start;
        start.set(StartFen, false, &st, Threads.main());
        for (const std::string& command : setup_bench(start, is)) {
            std::cerr << "Command: " << command << std::endl;
            bench.execute(command);
        }
    }

    // The added millisecond keeps the divisor above zero for a run shorter than 1 ms. With
    // 2,000,000 nodes in 999 ms, elapsed is 1000 and the rate 2,000,000.
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - begin)
                             .count() +
                         1;
    std::cout << "Nodes: " << bench.nodes << std::endl;
    std::cout << "Nodes/second: " << bench.nodes * 1000 / uint64_t(elapsed) << std::endl;
    return 0;
}
