/*
 * Splits indices among the caller and spawned helpers through a shared atomic counter. Each runner
 * claims the next index with fetch_add, and the caller waits on a condition variable until the
 * completed count reaches count. The Work block is held by shared_ptr, so a helper that starts
 * late still finds valid state.
 */
#include "base/parallel_for.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace quillforge {

namespace {

struct Work {
    std::size_t count;
    std::function<void(std::size_t)> const* body;
    std::atomic<std::size_t> next { 0 };
    std::mutex mutex;
    std::condition_variable finished;
    std::size_t done = 0;

    // Takes items until none is left. A helper that starts after the last item was taken never touches `body`,
    // which may be gone by then.
    void run()
    {
        std::size_t ran = 0;
        for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count; ++ran)
            (*body)(i);
        // A runner that took nothing leaves done alone and skips the lock.
        if (ran == 0)
            return;
        std::lock_guard lock(mutex);
        done += ran;
        if (done == count)
            finished.notify_all();
    }
};

}

void parallel_for(std::size_t count, Spawn const& spawn, unsigned helpers, std::function<void(std::size_t)> const& body)
{
    if (count == 0)
        return;
    // Shared ownership lets helpers still queued after this call returns touch Work without it
    // being destroyed.
    auto work = std::make_shared<Work>();
    work->count = count;
    work->body = &body;
    if (spawn) {
        // One fewer than count, since the caller also runs items: count 3 with 8 helpers spawns 2.
        std::size_t useful = std::min<std::size_t>(helpers, count - 1);
        for (std::size_t h = 0; h < useful; ++h)
            spawn([work] { work->run(); });
    }
    work->run();
    std::unique_lock lock(work->mutex);
    work->finished.wait(lock, [&] { return work->done == work->count; });
}

}
