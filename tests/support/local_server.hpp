#pragma once

#include "support/loopback_listener.hpp"

#include "support/test_certificates.hpp"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quillforge::testing {

struct LocalRequest {
    std::string method;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;
};

struct LocalReply {
    int status = 200;
    std::string body;
    // Without Content-Length the body ends when the server closes the connection.
    bool announce_length = true;
    std::vector<std::pair<std::string, std::string>> headers;
};

// An HTTP/1.1 server on 127.0.0.1 and a free port, in a thread of the test; with certificates it speaks TLS.
// It answers one request per connection, one connection at a time.
class LocalServer {
public:
    using Handler = std::function<LocalReply(LocalRequest const&)>;

    explicit LocalServer(Handler handler, std::optional<TestCertificates> const& certificates = std::nullopt);
    ~LocalServer();
    LocalServer(LocalServer const&) = delete;
    LocalServer& operator=(LocalServer const&) = delete;

    int port() const { return m_listener.port(); }
    // "https://127.0.0.1:PORT" + path (http without certificates).
    std::string url(std::string_view path) const;
    std::vector<LocalRequest> requests() const;

private:
    struct Tls;
    void answer(int client);

    Handler m_handler;
    std::unique_ptr<Tls> m_tls;
    LoopbackListener m_listener;
    mutable std::mutex m_mutex;
    std::vector<LocalRequest> m_requests;
    std::thread m_thread;
};

}
