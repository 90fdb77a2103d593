/*
 * Checks how work handed to the main thread is queued and run, first by runOnMainThread() directly
 * and then through the completions of a TaskPool. Queued work runs inside drainMainThreadQueue(),
 * so the tests look at their variables before and after a drain to see when it ran. The fixture
 * makes the test's thread the main one and empties the shared queue. Results of pool tasks arrive
 * at an unknown time, so those tests wait for the queue before they drain it.
 */
#include "services/MainThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "services/TaskPool.h"

namespace stage {
namespace {

class MainQueue : public ::testing::Test {
  protected:
    void SetUp() override {
        setMainThread();
        // The queue outlives a test, so leftovers of an earlier one are run here and cannot spoil
        // the counts of the next.
        drainMainThreadQueue();
    }

    // Runs the main-thread queue until done() holds; false if it never does.
    static bool drainUntil(const std::function<bool()>& done) {
        // At most 100 rounds of up to 100 ms each, so a completion that does not come fails the
        // test after about ten seconds instead of hanging it.
        for (int i = 0; i < 100 && !done(); ++i) {
            waitForMainThreadWork(std::chrono::milliseconds(100));
            drainMainThreadQueue();
        }
        return done();
    }
};

TEST(MainThread, IsTheThreadThatStartedTheProgram) {
    EXPECT_TRUE(isMainThread());
    bool elsewhere = true;
    // The temporary thread is joined in the same statement, so its result is there before it is
    // read.
    std::thread([&] { elsewhere = isMainThread(); }).join();
    EXPECT_FALSE(elsewhere);
}

TEST_F(MainQueue, WorkFromOtherThreadsRunsAtTheNextDrainOnTheMainThreadInOrder) {
    std::vector<int> ran;
    std::vector<bool> onMain;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            runOnMainThread([&, i] {
                ran.push_back(i);
                onMain.push_back(isMainThread());
            });
        }
    });
    // With the worker finished, all three items are queued; the empty list then shows that queuing
    // alone runs nothing.
    worker.join();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(drainMainThreadQueue(), 3);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(onMain, (std::vector<bool>{true, true, true}));
}

TEST_F(MainQueue, WorkQueuedWhileDrainingWaitsForTheNextFrame) {
    int runs = 0;
    std::function<void()> step = [&] {
        // The step queues itself again from within a drain. If a drain also took new work, the
        // first one would return 3 instead of 1, and a step without an end would hang the frame.
        if (++runs < 3) runOnMainThread(step);
    };
    runOnMainThread(step);
    EXPECT_EQ(drainMainThreadQueue(), 1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(drainMainThreadQueue(), 1);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(drainMainThreadQueue(), 1);
    EXPECT_EQ(drainMainThreadQueue(), 0);
    EXPECT_EQ(runs, 3);
}

TEST_F(MainQueue, WorkAfterOneThatThrowsKeepsItsPlace) {
    std::vector<int> ran;
    runOnMainThread([&] { ran.push_back(1); });
    runOnMainThread([] { throw std::runtime_error("boom"); });
    runOnMainThread([&] { ran.push_back(3); });
    // The exception leaves the drain after the first item. The third stays queued ahead of the one
    // added next, so the order ends as 1, 3, 4.
    EXPECT_THROW(drainMainThreadQueue(), std::runtime_error);
    EXPECT_EQ(ran, std::vector<int>{1});
    runOnMainThread([&] { ran.push_back(4); });
    drainMainThreadQueue();
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 4}));
}

TEST_F(MainQueue, ATaskRunsOnItsWorkerAndCompletesOnTheMainThreadInOrder) {
    TaskPool pool;
    std::vector<int> order;
    std::vector<bool> completedOnMain;
    std::thread::id workerThread;
    for (int i = 0; i < 3; ++i) {
        pool.enqueue(
            TaskType::general, [&] { workerThread = std::this_thread::get_id(); },
            [&, i] {
                order.push_back(i);
                completedOnMain.push_back(isMainThread());
            });
    }
    ASSERT_TRUE(drainUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(completedOnMain, (std::vector<bool>{true, true, true}));
    EXPECT_NE(workerThread, std::this_thread::get_id());
}

TEST_F(MainQueue, ACompletionWaitsForTheDrainEvenWhenTheWorkIsDone) {
    TaskPool pool;
    std::atomic<bool> workDone{false};
    bool completed = false;
    pool.enqueue(
        TaskType::general, [&] { workDone = true; }, [&] { completed = true; });
    // Waiting reports that something is queued but does not run it, so the work is done while its
    // completion is still pending.
    ASSERT_TRUE(waitForMainThreadWork(std::chrono::seconds(10)));
    EXPECT_TRUE(workDone);
    EXPECT_FALSE(completed);
    drainMainThreadQueue();
    EXPECT_TRUE(completed);
}

TEST_F(MainQueue, WorkThatThrowsSkipsItsCompletionAndTheNextTaskStillRuns) {
    TaskPool pool;
    bool failedCompleted = false;
    bool nextCompleted = false;
    pool.enqueue(
        TaskType::general, [] { throw std::runtime_error("search failed"); },
        [&] { failedCompleted = true; });
    pool.enqueue(
        TaskType::general, [] {}, [&] { nextCompleted = true; });
    // The second task's completion shows that the worker survived the exception; by then the first
    // one's completion would have run too, as they come in order.
    ASSERT_TRUE(drainUntil([&] { return nextCompleted; }));
    EXPECT_FALSE(failedCompleted);
}

TEST_F(MainQueue, ClearingATypeDropsItsTasksThatHaveNotStarted) {
    TaskPool pool;
    std::mutex gate;
    // The test holds the gate so that the first task stays busy on it and the second remains in
    // the queue.
    std::unique_lock hold(gate);
    std::atomic<bool> started{false};
    bool firstCompleted = false;
    bool droppedRan = false;
    pool.enqueue(
        TaskType::io,
        [&] {
            started = true;
            std::lock_guard wait(gate);
        },
        [&] { firstCompleted = true; });
    pool.enqueue(TaskType::io, [&] { droppedRan = true; });
    while (!started) std::this_thread::yield();
    // The first task has reported its start by now, so clearing drops just the second and the
    // first still completes once the gate opens.
    pool.clearQueued(TaskType::io);
    hold.unlock();
    ASSERT_TRUE(drainUntil([&] { return firstCompleted; }));
    EXPECT_FALSE(droppedRan);
}

}  // namespace
}  // namespace stage
