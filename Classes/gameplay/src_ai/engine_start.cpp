/*
 * Runs the engine's initialisers in one fixed sequence, ending with those that depend on option
 * values.
 */
#include "engine_start.h"

#include "bitboard.h"
#include "position.h"
#include "search.h"
#include "syzygy/tablebases.h"
#include "thread.h"
#include "tt.h"
#include "uci.h"

#include "bitbase.h"
#include "pawns.h"
#include "psqt.h"

void Engine::startUp() {
    // Must come first: the last three calls read their settings from Options.
    UCI::init(Options);
    PSQT::init();
    Bitboards::init();
    Position::init();
    Bitbases::init();
    Search::init();
    Pawns::init();
    Tablebases::init(Options["SyzygyPath"]);
    TT.resize(unsigned(int(Options["Hash"])));
    Threads.set(size_t(int(Options["Threads"])));
}
