/*
 * Holds one locked queue of functions that any thread may fill and a drain empties in batches,
 * oldest first, running them with the lock released. Posting also wakes threads blocked in the
 * timed wait. The main thread's identity is kept apart from the queue, in an atomic.
 */
#include "services/MainThread.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace stage {
namespace {

struct MainQueue {
    std::mutex mutex;
    std::condition_variable queued;
    std::deque<std::function<void()>> work;
};

MainQueue& mainQueue() {
    static auto* queue = new MainQueue;  // workers may post during exit
    return *queue;
}

// The thread that runs the program's start-up is the main thread unless told otherwise.
std::atomic<std::thread::id> mainThreadId{std::this_thread::get_id()};

}  // namespace

void runOnMainThread(std::function<void()> fn) {
    // An empty function would throw std::bad_function_call when drained.
    if (!fn) return;
    MainQueue& queue = mainQueue();
    {
        std::lock_guard lock(queue.mutex);
        queue.work.push_back(std::move(fn));
    }
    queue.queued.notify_all();
}

int drainMainThreadQueue() {
    MainQueue& queue = mainQueue();
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(queue.mutex);
        // Taking everything at once lets a running fn post more work without deadlock, and work
        // that reposts itself cannot keep this call going.
        batch.swap(queue.work);
    }
    int ran = 0;
    while (!batch.empty()) {
        std::function<void()> fn = std::move(batch.front());
        // Removed before it runs, so a function that throws is not retried: if B of A, B, C throws
        // after D was posted, the queue becomes C, D.
        batch.pop_front();
        try {
            fn();
        } catch (...) {
            // The rest of this batch keeps its place ahead of newer work.
            std::lock_guard lock(queue.mutex);
            queue.work.insert(queue.work.begin(), std::make_move_iterator(batch.begin()),
                              std::make_move_iterator(batch.end()));
            throw;
        }
        ++ran;
    }
    return ran;
}

bool waitForMainThreadWork(std::chrono::milliseconds timeout) {
    MainQueue& queue = mainQueue();
    std::unique_lock lock(queue.mutex);
    return queue.queued.wait_for(lock, timeout, [&] { return !queue.work.empty(); });
}

void setMainThread() {
    mainThreadId.store(std::this_thread::get_id());
}

bool isMainThread() {
    return mainThreadId.load() == std::this_thread::get_id();
}

}  // namespace stage
