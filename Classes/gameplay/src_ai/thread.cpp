#include "thread.h"

#include <algorithm>
#include <cstdlib>

#include "movegen.h"
#include "syzygy/tablebases.h"
#include "uci.h"

namespace {
// The pool is never destroyed. Its threads are joined at exit, but a thread
// of the game may still be asking it for a search while the other globals
// are destroyed; it must then find a pool that refuses, not freed memory.
// Built at compile time, so no other global can see it unbuilt either.
union PoolHolder {
    ThreadPool pool;
    constexpr PoolHolder() : pool() {}
    ~PoolHolder() {}  // NOLINT(modernize-use-equals-default): must not destroy the pool
};
constinit PoolHolder poolHolder;
}  // namespace

ThreadPool& Threads = poolHolder.pool;

// The new OS thread parks in its idle loop before the constructor returns.
Thread::Thread(unsigned threadIndex) : index(threadIndex) {
    nativeThread = std::thread(&Thread::idle_loop, this);
    wait_for_search_finished();
}

Thread::~Thread() {
    ENGINE_CHECK(!searching);

    exitRequested = true;
    start_searching();
    nativeThread.join();
}

// The neutral continuation table (no piece, square a1) reads -1 everywhere:
// the search points the plies before the root at it.
void Thread::clear() {
    counterMoveTable.fill(MOVE_NONE);
    butterflyHistory.fill(0);
    captureHistory.fill(0);

    for (auto& to : continuationHistory)
        for (auto& h : to) h->fill(0);

    continuationHistory[NO_PIECE][0]->fill(-1);
}

void Thread::start_searching() {
    const std::lock_guard<std::mutex> lk(mutex);
    searching = true;
    sleepCondition.notify_all();
}

void Thread::wait_for_search_finished() {
    std::unique_lock<std::mutex> lk(mutex);
    sleepCondition.wait(lk, [&] { return !searching; });
}

// Parked between searches; each wake-up runs one search, unless the thread
// is asked to end.
void Thread::idle_loop() {
    if (int(Options["Threads"]) > 7) WinProcGroup::bindThisThread(index);

    while (true) {
        std::unique_lock<std::mutex> lk(mutex);
        searching = false;
        // The thread itself and anyone waiting for the search to end share
        // this condition, so a single wake-up could reach the wrong one.
        sleepCondition.notify_all();
        sleepCondition.wait(lk, [&] { return searching; });

        if (exitRequested) {
            searching = false;
            sleepCondition.notify_all();
            return;
        }

        lk.unlock();

        search();
    }
}

void Thread::end_native_thread() {
    {
        const std::lock_guard<std::mutex> lk(mutex);
        exitRequested = true;
        searching = true;
        sleepCondition.notify_all();
    }
    nativeThread.join();
}

// At process exit: the running search is stopped and every search thread
// joined before the table and the state list it reads are freed. The thread
// objects stay, parked for good, so that a search request still on its way
// from another thread finds a pool that refuses it.
void ThreadPool::shut_down() {
    stop = true;
    const std::lock_guard<std::mutex> lk(poolMutex);
    if (shuttingDown || empty()) return;
    shuttingDown = true;
    main()->wait_for_search_finished();
    for (Thread* th : *this) th->end_native_thread();
}

// Every call replaces all threads, so each starts with fresh tables.
void ThreadPool::set(size_t requested) {
    const std::lock_guard<std::mutex> lk(poolMutex);
    if (shuttingDown) return;
    if (!empty()) {
        main()->wait_for_search_finished();

        while (!empty()) {
            delete back();
            pop_back();
        }
    }

    if (requested > 0) {
        // A search still running at process exit must end, and its threads be
        // joined, before the table and the state list it uses are freed.
        static const bool exitHookInstalled = [] {
            std::atexit([] { Threads.shut_down(); });
            return true;
        }();
        static_cast<void>(exitHookInstalled);

        push_back(new MainThread(0));

        while (size() < requested) push_back(new Thread(unsigned(size())));
        clear();
    } else
        setupStates.reset();
}

void ThreadPool::clear() {
    for (Thread* th : *this) th->clear();

    main()->checkCounter = 0;
    main()->previousScore = VALUE_INFINITE;
    main()->previousTimeReduction = 1.0;
}

// Every field a search reads is written here while all threads are parked;
// the signal to the main thread publishes them.
void ThreadPool::start_thinking(Position& pos, StateListPtr& states,
                                const Search::LimitsType& limits, bool ponderMode) {
    const std::lock_guard<std::mutex> lk(poolMutex);
    if (shuttingDown) return;
    main()->wait_for_search_finished();

    stop = stopOnPonderHit = false;
    ponder = ponderMode;
    Search::Limits = limits;
    Search::RootMoves rootMoves;

    for (const auto& m : MoveList<LEGAL>(pos))
        if (limits.searchmoves.empty() ||
            std::count(limits.searchmoves.begin(), limits.searchmoves.end(), m))
            rootMoves.emplace_back(m);

    if (!rootMoves.empty()) Tablebases::filter_root_moves(pos, rootMoves);

    // A list given now replaces the kept one; without one the kept list of
    // the previous search is used again.
    ENGINE_CHECK(states.get() || setupStates.get());

    if (states.get()) setupStates = std::move(states);

    // Setting the root positions overwrites the last state; keep a copy to
    // restore its link to the game's earlier states, on which repetition
    // detection relies.
    const StateInfo tmp = setupStates->back();

    for (Thread* th : *this) {
        th->nodes = th->tablebaseHits = 0;
        th->nullMoveMinPly = th->nullMovePlyParity = 0;
        th->rootDepth = th->completedDepth = DEPTH_ZERO;
        th->rootMoves = rootMoves;
        th->rootPosition.set(pos.fen(), pos.is_chess960(), &setupStates->back(), th);
    }

    setupStates->back() = tmp;

    main()->start_searching();
}
