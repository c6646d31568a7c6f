#pragma once

#include <chrono>
#include <functional>

namespace quillforge::testing {

// A bare listening socket on 127.0.0.1 and a free port, for tests that script a peer byte by byte or check that
// nothing connects at all.
class LoopbackListener {
public:
    LoopbackListener();
    ~LoopbackListener();
    LoopbackListener(LoopbackListener const&) = delete;
    LoopbackListener& operator=(LoopbackListener const&) = delete;

    int port() const { return m_port; }
    // The next connection (its descriptor, which the caller closes), or -1.
    int accept() const;
    // Hands each connection to `handle`, which closes it, one at a time until stop().
    void serve(std::function<void(int client)> const& handle) const;
    // Wakes a thread blocked in accept(), which then answers -1.
    void stop() const;
    // Whether a connection waits to be accepted within `wait`.
    bool has_pending(std::chrono::milliseconds wait) const;

private:
    int m_fd = -1;
    int m_port = 0;
};

}
