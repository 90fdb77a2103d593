// Game requests of any text, sent to the offline host as the screen sends them, during a real
// game on the headless game. One byte chooses the game (two players, or the computer with the
// user on either side, long or 60-second); each line after it is one request's payload, and game
// time runs on after each. Checked whenever the board is still: every change of the board is a
// legal move (or two in a row: an answer, or a stored move played at once), a promotion, or the
// return to an earlier position of the game by an undo; while the game runs, the host's engine
// position is the board's with the same side to move; a finished game stays finished, its board
// unchanged.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzGame.h"
#include "app/Json.h"
#include "board/ChessBoard.h"
#include "game/ChessView.h"
#include "gameplay/src_ai/movegen.h"
#include "gameplay/src_ai/position.h"
#include "gameplay/src_ai/thread.h"
#include "host/Local.h"
#include "support/GameDriver.h"

namespace {

constexpr std::size_t kMaxRequests = 48;
constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// Game time after each request, and the longest the computer's answer may take.
constexpr float kAfterRequest = 1.0f;
constexpr float kComputerAnswer = 40.0f;

std::string placementOf(const std::string& fen) {
    return fen.substr(0, fen.find(' '));
}

std::string sideOf(const std::string& fen) {
    const std::size_t at = fen.find(' ');
    return at == std::string::npos ? "" : fen.substr(at + 1, 1);
}

// The game as the rules allow it to go, followed on the engine: the positions so far, and the
// moves that may come next.
class Shadow {
  public:
    void reset(const std::string& fen) {
        positions_.assign(1, fen);
        pendingPromotion_.clear();
    }

    // Whether `seen` follows from the game so far; the game then goes on from it.
    bool follow(const std::string& seen) {
        if (seen == placementOf(positions_.back()) && pendingPromotion_.empty()) return true;
        if (!pendingPromotion_.empty()) {
            for (const std::string& after : pendingPromotion_) {
                if (placementOf(after) == seen) return advanceTo(after);
            }
            return false;
        }
        const std::vector<std::string> first = successors(positions_.back());
        for (const std::string& after : first) {
            if (matches(after, seen)) return true;
        }
        for (const std::string& after : first) {
            for (const std::string& next : successors(after)) {
                if (placementOf(next) == seen || halfPromoted(next) == seen) {
                    positions_.push_back(after);
                    return matches(next, seen);
                }
            }
        }
        // An undo puts back an earlier position of the game.
        for (std::size_t i = positions_.size() - 1; i-- > 0;) {
            if (placementOf(positions_[i]) == seen) {
                positions_.resize(i + 1);
                return true;
            }
        }
        return false;
    }

    // The same board with another side to move: the game goes on from `fen`, and an undo may
    // still go back past it.
    void handOver(const std::string& fen) {
        if (placementOf(fen) == placementOf(positions_.back()) && pendingPromotion_.empty())
            positions_.push_back(fen);
    }

    const std::string& current() const { return positions_.back(); }
    bool promoting() const { return !pendingPromotion_.empty(); }

  private:
    bool advanceTo(const std::string& fen) {
        positions_.push_back(fen);
        pendingPromotion_.clear();
        return true;
    }

    // `after` or, for a promotion, the pawn standing on the last rank before its choice.
    bool matches(const std::string& after, const std::string& seen) {
        if (placementOf(after) == seen) return advanceTo(after);
        if (halfPromoted(after) != seen) return false;
        pendingPromotion_.clear();
        for (const std::string& choice : successors(positions_.back())) {
            if (halfPromoted(choice) == seen) pendingPromotion_.push_back(choice);
        }
        return true;
    }

    // The positions one legal move after `fen`.
    std::vector<std::string> successors(const std::string& fen) {
        std::vector<std::string> out;
        StateInfo root;
        Position pos;
        pos.set(fen, false, &root, Threads.main());
        for (const ExtMove& m : MoveList<LEGAL>(pos)) {
            StateInfo st;
            pos.do_move(m.move, st);
            std::string after = pos.fen();
            if (type_of(m.move) == PROMOTION) after += " =" + squareName(to_sq(m.move));
            out.push_back(after);
            pos.undo_move(m.move);
        }
        return out;
    }

    // For a promotion's position (marked with its square), the placement with a pawn there.
    static std::string halfPromoted(const std::string& after) {
        const std::size_t mark = after.find(" =");
        if (mark == std::string::npos) return {};
        const int file = after[mark + 2] - 'a';
        const int rank = after[mark + 3] - '1';
        std::string rows[8];
        const std::string placed = placementOf(after);
        int row = 0;
        for (char c : placed) {
            if (c == '/') {
                ++row;
            } else if (c >= '1' && c <= '8') {
                rows[row].append(static_cast<std::size_t>(c - '0'), '.');
            } else {
                rows[row] += c;
            }
        }
        std::string& target = rows[7 - rank];
        target[static_cast<std::size_t>(file)] = rank == 7 ? 'P' : 'p';
        std::string out;
        for (int r = 0; r < 8; ++r) {
            int empty = 0;
            for (char c : rows[r]) {
                if (c == '.') {
                    ++empty;
                    continue;
                }
                if (empty) out += static_cast<char>('0' + empty);
                empty = 0;
                out += c;
            }
            if (empty) out += static_cast<char>('0' + empty);
            if (r < 7) out += '/';
        }
        return out;
    }

    static std::string squareName(Square s) {
        return {static_cast<char>('a' + file_of(s)), static_cast<char>('1' + rank_of(s))};
    }

    std::vector<std::string> positions_;
    std::vector<std::string> pendingPromotion_;
};

struct Run {
    std::string story;  // the game chosen and the requests so far, for the report
    Shadow shadow;
    std::string lastSeen;
    bool finished = false;
    std::string finalPlacement;
};

void check(Run& run) {
    ChessView* view = fuzz::gameOnScreen();
    if (!view) return;
    ChessBoard& board = *view->getBoard();
    fuzz::expectBoardAgrees(board, run.story);
    if (!fuzz::settled(*view)) return;
    const Local* host = Local::getInstance();
    const std::string seen = fuzz::game().placement();

    if (run.finished) {
        FUZZ_EXPECT(host->finished(), run.story);
        FUZZ_EXPECT(view->viewMode == VIEW_FINISHED, run.story);
        FUZZ_EXPECT(seen == run.finalPlacement, run.story + " / now " + seen);
        return;
    }
    if (seen != run.lastSeen) {
        FUZZ_EXPECT(run.shadow.follow(seen),
                    run.story + " / from " + run.shadow.current() + " to " + seen);
        run.lastSeen = seen;
    }
    if (host->finished()) {
        if (view->viewMode != VIEW_FINISHED) return;  // the finish is still on its way
        run.finished = true;
        run.finalPlacement = seen;
        return;
    }
    if (run.shadow.promoting() || host->searching()) return;
    const std::string engine = host->engineFEN();
    FUZZ_EXPECT(placementOf(engine) == seen, run.story + " / engine " + engine + " board " + seen);
    const std::string side = host->sideToMove() == kWhite ? "w" : "b";
    FUZZ_EXPECT(sideOf(engine) == side, run.story + " / engine " + engine + " host " + side);
}

void runFor(Run& run, float seconds) {
    GameDriver& game = fuzz::game();
    const int frames = static_cast<int>(std::lround(seconds / 0.1f));
    for (int i = 0; i < frames; ++i) {
        game.advance(0.1f);
        check(run);
    }
    const Local* host = Local::getInstance();
    game.waitFor(
        [&] {
            check(run);
            return !fuzz::gameOnScreen() || !host->againstComputer() || host->finished() ||
                   host->sideToMove() == host->getUserTeam();
        },
        kComputerAnswer);
    check(run);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    GameDriver& game = fuzz::game();
    const int choice = data[0] & 7;
    const int seconds = (choice & 4) ? 60 : 3600;
    Run run;
    bool started = false;
    if ((choice & 3) == 0) {
        run.story = "two players, " + std::to_string(seconds) + " s";
        started = game.startTwoPlayerGame("White", "Black", seconds);
    } else {
        const TeamCode user = (choice & 3) == 1 ? kWhite : kBlack;
        run.story = "computer, user " + user + ", " + std::to_string(seconds) + " s";
        started = game.startComputerGame(user, seconds, 1);
    }
    FUZZ_EXPECT(started, run.story);
    run.shadow.reset(kStart);
    run.lastSeen = placementOf(kStart);
    check(run);

    for (const std::string& request : fuzz::lines(data + 1, size - 1, kMaxRequests)) {
        run.story += " | " + request;
        fuzz::sendToHost(request);
        // A turn request hands the move to the side it names, on the board as it stands; the
        // host has set its position up before the send returns.
        json::Document parsed;
        if (json::parse(request, parsed) && json::getString(parsed, "evt") == std::string("turn") &&
            !Local::getInstance()->finished() && fuzz::gameOnScreen()) {
            // A move may have reached the board in the frame of this request, before the check
            // saw the board settle: where board and host agree, the game is followed to it first.
            const std::string engine = Local::getInstance()->engineFEN();
            const std::string seen = game.placement();
            if (seen == placementOf(engine) && seen != run.lastSeen) {
                FUZZ_EXPECT(run.shadow.follow(seen),
                            run.story + " / from " + run.shadow.current() + " to " + seen);
                run.lastSeen = seen;
            }
            run.shadow.handOver(engine);
        }
        check(run);
        runFor(run, kAfterRequest);
    }
    return 0;
}
