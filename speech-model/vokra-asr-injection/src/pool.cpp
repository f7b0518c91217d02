/*
 * Spreads the indices of a loop over detached worker threads that share one queue of jobs.
 * parallel_for queues a Job and then takes indices from it too, while workers join whichever job
 * is at the front. An atomic counter hands out each index once, and a second one counts finished
 * bodies, which is what the caller waits for.
 */
#include "pool.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "vokra/common/thread.hpp"

namespace vokra::asr_injection {

namespace {

struct Job {
    std::size_t count = 0;
    // Borrowed from the caller of parallel_for. A worker that comes late finds no index left and
    // so never follows this pointer after the call has returned.
    const std::function<void(std::size_t)>* body = nullptr;
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::mutex mutex;
    std::condition_variable finished;

    // Runs indices until none is left.
    void work() {
        for (std::size_t i; (i = next.fetch_add(1)) < count;) {
            (*body)(i);
            if (done.fetch_add(1) + 1 == count) {
                // Without the lock the notification could fall between the waiter's test of done
                // and its going to sleep, and be lost.
                std::lock_guard lock(mutex);
                finished.notify_all();
            }
        }
    }
};

class Pool {
public:
    Pool() {
        const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < workers; ++i)
            vokra::common::spawn("parallel." + std::to_string(i), [this] { run(); }).detach();
    }

    void submit(const std::shared_ptr<Job>& job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(job);
        }
        wake_.notify_all();
    }

private:
    void run() {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return !jobs_.empty(); });
                job = jobs_.front();
                // A job stays queued while it has indices, so that several workers can share it.
                // The first worker to find it used up removes it.
                if (job->next.load() >= job->count) {
                    jobs_.pop_front();
                    continue;
                }
            }
            job->work();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Job>> jobs_;
};

Pool& pool() {
    static Pool* instance = new Pool();  // lives as long as the process; its workers never end
    return *instance;
}

}  // namespace

void parallel_for(std::size_t count, const std::function<void(std::size_t)>& body) {
    if (count == 0) return;
    // Shared, because a worker or the queue may still hold the job after the caller has left.
    auto job = std::make_shared<Job>();
    job->count = count;
    job->body = &body;
    pool().submit(job);
    job->work();
    std::unique_lock lock(job->mutex);
    job->finished.wait(lock, [&] { return job->done.load() == count; });
}

}  // namespace vokra::asr_injection
