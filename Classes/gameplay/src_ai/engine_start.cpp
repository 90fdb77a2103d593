#include "engine_start.h"

#include "bitboard.h"
#include "position.h"
#include "search.h"
#include "syzygy/tablebases.h"
#include "thread.h"
#include "tt.h"
#include "uci.h"

#if __has_include("evaluate.h")
#include "bitbase.h"
#include "pawns.h"
#include "psqt.h"
#define ENGINE_HAS_FULL_EVAL 1
#else
#include "provisional_eval.h"
#endif

void Engine::startUp() {
    UCI::init(Options);
    PSQT::init();
    Bitboards::init();
    Position::init();
#ifdef ENGINE_HAS_FULL_EVAL
    Bitbases::init();
#endif
    Search::init();
#ifdef ENGINE_HAS_FULL_EVAL
    Pawns::init();
#endif
    Tablebases::init(Options["SyzygyPath"]);
    TT.resize(unsigned(int(Options["Hash"])));
    Threads.set(size_t(int(Options["Threads"])));
}
