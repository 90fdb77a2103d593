// The engine's search threads. Each Thread owns an OS thread that sleeps on a
// condition variable between searches and carries everything a search needs
// privately: root position and moves, pawn and material caches, endgame
// evaluators, history statistics and node counters. The first thread of the
// pool is the MainThread, which runs the search, starts and stops the helpers
// and makes the level-based choice. The pool Threads is driven by the host.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "levelchoice.h"
#include "movepick.h"
#include "position.h"
#include "search.h"

#include "endgame.h"
#include "material.h"
#include "pawns.h"

class Thread {
    std::mutex mutex;
    std::condition_variable sleepCondition;
    unsigned index;
    bool exitRequested = false;
    bool searching = true;
    std::thread nativeThread;

  public:
    explicit Thread(unsigned threadIndex);
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    virtual void search();
    void clear();
    void idle_loop();
    void start_searching();
    // Ends the OS thread for good; the object stays, reporting no search.
    void end_native_thread();
    void wait_for_search_finished();
    unsigned thread_index() const { return index; }

    Pawns::Table pawnHashTable;
    Material::Table materialHashTable;
    Endgames endgames;
    unsigned multiPvIndex = 0;
    int selectiveDepth = 0;
    int nullMoveMinPly = 0;
    int nullMovePlyParity = 0;
    std::atomic<uint64_t> nodes{0};
    std::atomic<uint64_t> tablebaseHits{0};

    Position rootPosition;
    Search::RootMoves rootMoves;
    Depth rootDepth = DEPTH_ZERO;
    Depth completedDepth = DEPTH_ZERO;
    CounterMoveTable counterMoveTable;
    ButterflyHistory butterflyHistory;
    CapturePieceToHistory captureHistory;
    ContinuationTable continuationHistory;
};

// The main search thread: it runs iterative deepening, decides when to stop
// and chooses the computer's move by level.
class MainThread : public Thread {
  public:
    using Thread::Thread;

    void search() override;
    void check_time();

    // A plain search that reports the best move instead of choosing by level.
    std::string GenerateBestMove();

    bool failedLow = false;
    double bestMoveChanges = 0;
    double previousTimeReduction = 1;
    Value previousScore = VALUE_INFINITE;
    int checkCounter = 0;
    std::string bestMoveText;

    // The game values the level choice reads, filled by the host before the
    // search starts (on the caller's thread, while this thread is parked).
    LevelChoiceInput levelInput;

  private:
    Thread* run_search();
};

// All search threads, main thread first.
struct ThreadPool : public std::vector<Thread*> {
    constexpr ThreadPool() = default;
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    void start_thinking(Position&, StateListPtr&, const Search::LimitsType&,
                        bool ponderMode = false);
    void clear();
    void set(size_t requested);
    // Stops the search and joins every thread; later requests are refused.
    void shut_down();

    MainThread* main() const {
        ENGINE_CHECK(!empty());
        return static_cast<MainThread*>(front());
    }
    uint64_t nodes_searched() const { return accumulate(&Thread::nodes); }
    uint64_t tb_hits() const { return accumulate(&Thread::tablebaseHits); }

    std::atomic_bool stop{false}, ponder{false}, stopOnPonderHit{false};

  private:
    StateListPtr setupStates;
    // Serialises starting a search against replacing or shutting down the
    // threads, which may be asked for from different threads.
    std::mutex poolMutex;
    bool shuttingDown = false;

    uint64_t accumulate(std::atomic<uint64_t> Thread::*member) const {
        uint64_t sum = 0;
        for (Thread* th : *this) sum += (th->*member).load(std::memory_order_relaxed);
        return sum;
    }
};

extern ThreadPool& Threads;
