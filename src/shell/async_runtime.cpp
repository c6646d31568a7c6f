#include "shell/async_runtime.hpp"

#include <algorithm>
#include <asio/post.hpp>
#include <asio/thread_pool.hpp>

namespace quillforge {

struct AsyncRuntime::Pool {
    explicit Pool(unsigned threads)
        : pool(threads)
    {
    }
    asio::thread_pool pool;
};

AsyncRuntime::AsyncRuntime(unsigned threads)
    : m_pool(std::make_unique<Pool>(std::max(threads, 2u)))
{
}

AsyncRuntime::~AsyncRuntime() { join(); }

void AsyncRuntime::spawn(std::function<void()> task) { asio::post(m_pool->pool, std::move(task)); }

void AsyncRuntime::join() { m_pool->pool.join(); }

}
