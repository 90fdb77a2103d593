// Feeds any text to the engine's FEN reader. A text is either refused with BadFen or describes a
// position the engine can play on: the side not to move is not in check, the position writes a
// FEN that reads back to itself, every legal move leaves the mover's king unattacked, and every
// legal move made and taken back leaves the hash keys and the FEN where the incremental updates
// and a fresh reading agree.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <sstream>
#include <string>

#include "FuzzCheck.h"
#include "engine_start.h"
#include "movegen.h"
#include "position.h"
#include "thread.h"
#include "uci.h"

namespace {

struct EngineStarted {
    EngineStarted() { Engine::startUp(); }
};

// A fresh reading of `fen`, which must be accepted.
struct Reading {
    explicit Reading(const std::string& fen, const std::string& context) {
        try {
            pos.set(fen, false, &state, Threads.main());
        } catch (const BadFen& error) {
            FUZZ_EXPECT(!"the engine reads back the FEN it writes",
                        context + " / " + fen + " / " + error.what());
        }
    }
    StateInfo state;
    Position pos;
};

std::string sideField(const std::string& text) {
    std::istringstream in(text);
    std::string placement;
    std::string side;
    in >> placement >> side;
    return side;
}

void checkMoves(Position& pos, const std::string& context) {
    const std::string before = pos.fen();
    const Key key = pos.key();
    const Color us = pos.side_to_move();
    for (const ExtMove& m : MoveList<LEGAL>(pos)) {
        const bool givesCheck = pos.gives_check(m.move);
        StateInfo st;
        pos.do_move(m.move, st, givesCheck);
        FUZZ_EXPECT(givesCheck == bool(pos.checkers()), context);
        FUZZ_EXPECT(!(pos.attackers_to(pos.square<KING>(us)) & pos.pieces(~us)),
                    context + " / " + UCI::move(m.move, false) + " leaves the king attacked");
        const Reading fresh(pos.fen(), context);
        FUZZ_EXPECT(fresh.pos.key() == pos.key(), context + " / " + pos.fen());
        FUZZ_EXPECT(fresh.pos.pawn_key() == pos.pawn_key(), context + " / " + pos.fen());
        FUZZ_EXPECT(fresh.pos.material_key() == pos.material_key(), context + " / " + pos.fen());
        pos.undo_move(m.move);
        FUZZ_EXPECT(pos.key() == key && pos.fen() == before, context);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const EngineStarted engine;
    const std::string text(reinterpret_cast<const char*>(data), size);

    StateInfo state;
    Position pos;
    try {
        pos.set(text, false, &state, Threads.main());
    } catch (const BadFen&) {
        return 0;
    }

    const Color us = pos.side_to_move();
    FUZZ_EXPECT(us == (sideField(text) == "w" ? WHITE : BLACK), text);
    FUZZ_EXPECT(!(pos.attackers_to(pos.square<KING>(~us)) & pos.pieces(us)), text);

    const std::string fen = pos.fen();
    const Reading again(fen, text);
    FUZZ_EXPECT(again.pos.fen() == fen && again.pos.key() == pos.key(), text + " / " + fen);

    checkMoves(pos, text);
    return 0;
}
