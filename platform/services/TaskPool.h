#pragma once

// Background work with completions on the main thread: each kind of task has
// its own worker that runs its tasks one after the other, in order, and hands
// each completion to the main-thread queue. enqueue() is safe from any thread.

#include <functional>
#include <memory>

namespace stage {

enum class TaskType { general, io, network, other };

class TaskPool {
  public:
    // The process-wide pool, started on first use and never destroyed.
    static TaskPool& getInstance();

    TaskPool();
    // Drops queued tasks and waits for the running ones to end.
    ~TaskPool();
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    // Runs work on the worker of its type, then completion on the main thread.
    // Work that throws is logged and its completion does not run.
    void enqueue(TaskType type, std::function<void()> work, std::function<void()> completion = {});
    // Drops the tasks of this type that have not started; a running one goes on.
    void clearQueued(TaskType type);

  private:
    struct Workers;
    std::unique_ptr<Workers> workers_;
};

}  // namespace stage
