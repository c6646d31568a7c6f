#pragma once

#include "support/loopback_listener.hpp"

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quillforge::testing {

// A forwarding HTTP proxy on 127.0.0.1 and a free port, in a thread of the test: CONNECT tunnels and absolute-form
// requests, to loopback targets only. It serves one connection at a time.
class LocalProxy {
public:
    LocalProxy();
    ~LocalProxy();
    LocalProxy(LocalProxy const&) = delete;
    LocalProxy& operator=(LocalProxy const&) = delete;

    // "http://127.0.0.1:PORT"
    std::string url() const;
    // The first line of every request it was sent ("CONNECT 127.0.0.1:4431 HTTP/1.1").
    std::vector<std::string> request_lines() const;

private:
    void forward(int client);

    LoopbackListener m_listener;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_request_lines;
    std::thread m_thread;
};

}
