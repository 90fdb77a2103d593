#pragma once

// The main thread's queue: any thread hands work to the main thread, which the
// director runs once per frame (headless included) by draining the queue.

#include <chrono>
#include <functional>

namespace stage {

// Queues fn to run on the main thread at the next drain; safe from any thread.
void runOnMainThread(std::function<void()> fn);

// Runs, on the main thread, the work queued before this call began; work that
// it queues in turn waits for the next drain. Returns how many ran.
int drainMainThreadQueue();

// Blocks until work is queued or the time is up; true when work is waiting.
// For tests and tools that have no frame loop and wait on a worker.
bool waitForMainThreadWork(std::chrono::milliseconds timeout);

// Marks the calling thread as the main thread. Without this call it is the
// thread that ran the program's start-up.
void setMainThread();
// True on the main thread.
bool isMainThread();

}  // namespace stage
