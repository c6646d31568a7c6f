/*
 * Keeps an asio thread pool behind the private Pool so the header needs no asio; spawn posts to
 * it, and the destructor joins it.
 */
#include "shell/async_runtime.hpp"

#include <algorithm>
#include <asio/post.hpp>
#include <asio/thread_pool.hpp>
#include <thread>

namespace quillforge {

struct AsyncRuntime::Pool {
    explicit Pool(unsigned threads)
        : pool(threads)
    {
    }
    asio::thread_pool pool;
};

// A request for 0 or 1 threads becomes 2.
AsyncRuntime::AsyncRuntime(unsigned threads)
    : m_threads(std::max(threads, 2u))
    , m_pool(std::make_unique<Pool>(m_threads))
{
}

// An unknown processor count (0) gives 4.
unsigned AsyncRuntime::default_threads() { return std::max(std::thread::hardware_concurrency(), 4u); }

AsyncRuntime::~AsyncRuntime() { join(); }

void AsyncRuntime::spawn(std::function<void()> task) { asio::post(m_pool->pool, std::move(task)); }

void AsyncRuntime::join() { m_pool->pool.join(); }

}
