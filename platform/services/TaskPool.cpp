/*
 * Gives each task type its own lane, a thread with a locked queue, created when the first task of
 * that type arrives. A task runs on its lane's thread, and its completion is then posted to the
 * main thread's queue. Lanes share no queue, so a slow task delays only its own type.
 */
#include "services/TaskPool.h"

#include <array>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "services/Log.h"
#include "services/MainThread.h"

namespace stage {
namespace {

// Task types index the lane array directly, so this must cover every TaskType enumerator.
constexpr std::size_t kTypeCount = 4;

// One worker thread with its queue, for one kind of task.
class Lane {
  public:
    Lane() : thread_([this] { run(); }) {}

    ~Lane() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            // Tasks not yet started are dropped; the join below still waits for the running one.
            tasks_.clear();
        }
        wake_.notify_all();
        thread_.join();
    }

    void push(std::function<void()> work, std::function<void()> completion) {
        {
            std::lock_guard lock(mutex_);
            tasks_.push_back({std::move(work), std::move(completion)});
        }
        wake_.notify_all();
    }

    void clear() {
        std::lock_guard lock(mutex_);
        tasks_.clear();
    }

  private:
    struct Task {
        std::function<void()> work;
        std::function<void()> completion;
    };

    void run() {
        while (true) {
            Task task;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
                if (stopping_) return;
                task = std::move(tasks_.front());
                // Taken off under the lock but run without it, so push and clear need not wait for
                // a running task.
                tasks_.pop_front();
            }
            try {
                if (task.work) task.work();
            } catch (const std::exception& e) {
                log("background task failed: %s", e.what());
                // Skips the completion and keeps the lane alive; an exception leaving the thread's
                // function would end the process.
                continue;
            } catch (...) {
                log("background task failed");
                continue;
            }
            if (task.completion) runOnMainThread(std::move(task.completion));
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> tasks_;
    bool stopping_ = false;
    // Declared last, so that the mutex, queue and flag exist before the thread starts using them.
    std::thread thread_;
};

}  // namespace

// The mutex guards the creation of lanes. A filled slot is not emptied while this object lives, so
// the returned reference outlasts the lock.
struct TaskPool::Workers {
    std::mutex mutex;
    std::array<std::unique_ptr<Lane>, kTypeCount> lanes;

    // A lane's thread starts with its first task.
    Lane& lane(TaskType type) {
        std::lock_guard lock(mutex);
        auto& slot = lanes[static_cast<std::size_t>(type)];
        if (!slot) slot = std::make_unique<Lane>();
        return *slot;
    }
};

TaskPool& TaskPool::getInstance() {
    static auto* pool = new TaskPool;  // never destroyed: a search may still run at exit
    return *pool;
}

TaskPool::TaskPool() : workers_(std::make_unique<Workers>()) {}
TaskPool::~TaskPool() = default;

void TaskPool::enqueue(TaskType type, std::function<void()> work,
                       std::function<void()> completion) {
    workers_->lane(type).push(std::move(work), std::move(completion));
}

void TaskPool::clearQueued(TaskType type) {
    std::lock_guard lock(workers_->mutex);
    // A lane that was never created has nothing queued, and clearing does not create it.
    if (auto& slot = workers_->lanes[static_cast<std::size_t>(type)]) slot->clear();
}

}  // namespace stage
