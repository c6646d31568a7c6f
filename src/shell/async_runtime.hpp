#pragma once

#include <functional>
#include <memory>

namespace quillforge {

// The worker pool that asynchronous commands, the updater and the single-instance listener run on.
class AsyncRuntime {
public:
    explicit AsyncRuntime(unsigned threads = 4);
    ~AsyncRuntime();
    AsyncRuntime(AsyncRuntime const&) = delete;
    AsyncRuntime& operator=(AsyncRuntime const&) = delete;

    // Runs `task` on a worker; nothing waits for it and nothing cancels it.
    void spawn(std::function<void()> task);

    // Lets queued tasks finish, then stops the workers.
    void join();

private:
    struct Pool;
    std::unique_ptr<Pool> m_pool;
};

}
