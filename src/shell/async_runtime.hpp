#pragma once

#include <functional>
#include <memory>

namespace quillforge {

// The worker pool that asynchronous commands, the updater and the single-instance listener run on.
class AsyncRuntime {
public:
    // By default one thread per processor, and at least four: the listings read a library on all of them.
    explicit AsyncRuntime(unsigned threads = default_threads());
    ~AsyncRuntime();
    AsyncRuntime(AsyncRuntime const&) = delete;
    AsyncRuntime& operator=(AsyncRuntime const&) = delete;

    // Runs `task` on a worker; nothing waits for it and nothing cancels it.
    void spawn(std::function<void()> task);

    unsigned threads() const { return m_threads; }

    static unsigned default_threads();

    // Lets queued tasks finish, then stops the workers.
    void join();

private:
    struct Pool;
    unsigned m_threads;
    std::unique_ptr<Pool> m_pool;
};

}
