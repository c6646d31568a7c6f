/*
 * Serves HTTP or HTTPS on a listener thread, one connection at a time. answer wraps the socket in
 * a Connection, which does the TLS handshake when a context was loaded, reads the head up to its
 * blank line, and parses it. It records the request under a mutex and writes the handler's reply
 * with Connection: close. The Tls context is built once in the constructor, before the thread
 * starts, and every connection shares it. The destructor stops the listener and joins the thread.
 */
#include "support/local_server.hpp"

#include <csignal>

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace quillforge::testing {

struct LocalServer::Tls {
    SSL_CTX* context = nullptr;
    ~Tls() { SSL_CTX_free(context); }
};

namespace {

// One accepted connection, plain or TLS.
class Connection {
public:
    Connection(int fd, SSL_CTX* context)
        : m_fd(fd)
    {
        if (!context)
            return;
        m_ssl = SSL_new(context);
        SSL_set_fd(m_ssl, fd);
        // A failed handshake marks the connection, so answer returns at once and the destructor
        // skips SSL_shutdown.
        if (SSL_accept(m_ssl) != 1)
            m_failed = true;
    }
    ~Connection()
    {
        if (m_ssl) {
            if (!m_failed)
                SSL_shutdown(m_ssl);
            SSL_free(m_ssl);
        }
        ::close(m_fd);
    }

    bool failed() const { return m_failed; }

    long read(char* buffer, std::size_t size)
    {
        // Both branches answer a byte count, or 0 or less on end or error; callers stop on either.
        return m_ssl ? SSL_read(m_ssl, buffer, static_cast<int>(size)) : ::read(m_fd, buffer, size);
    }

    bool write(std::string_view data)
    {
        while (!data.empty()) {
            long n = m_ssl ? SSL_write(m_ssl, data.data(), static_cast<int>(data.size()))
                           : ::send(m_fd, data.data(), data.size(), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            data.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

private:
    int m_fd;
    SSL* m_ssl = nullptr;
    bool m_failed = false;
};

std::string_view reason_phrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    // Unlisted codes still get a phrase, so the status line keeps its three parts.
    default: return "Status";
    }
}

LocalRequest parse_request(std::string_view head)
{
    LocalRequest request;
    auto line_end = head.find("\r\n");
    auto line = head.substr(0, line_end);
    // Without a space, npos + 1 wraps to 0, so the whole line becomes both method and target.
    auto space = line.find(' ');
    request.method = std::string(line.substr(0, space));
    auto rest = line.substr(space + 1);
    request.target = std::string(rest.substr(0, rest.find(' ')));
    head.remove_prefix(line_end == std::string_view::npos ? head.size() : line_end + 2);
    while (!head.empty()) {
        auto end = head.find("\r\n");
        auto header = head.substr(0, end);
        // Lines without a colon are skipped. Leading spaces are stripped from a value and trailing
        // ones kept, e.g. "Host:  a " gives ("Host", "a ").
        if (auto colon = header.find(':'); colon != std::string_view::npos) {
            auto value = header.substr(colon + 1);
            while (value.starts_with(' '))
                value.remove_prefix(1);
            request.headers.emplace_back(header.substr(0, colon), value);
        }
        head.remove_prefix(end == std::string_view::npos ? head.size() : end + 2);
    }
    return request;
}

}

LocalServer::LocalServer(Handler handler, std::optional<TestCertificates> const& certificates)
    : m_handler(std::move(handler))
{
    if (certificates) {
        // OpenSSL writes with write(2), which cannot be told MSG_NOSIGNAL: a client that hangs up mid-answer (a
        // refused download) would otherwise end the test process.
        std::signal(SIGPIPE, SIG_IGN);
        m_tls = std::make_unique<Tls>();
        m_tls->context = SSL_CTX_new(TLS_server_method());
        // A certificate or key that does not load throws from the constructor, before the thread
        // starts, so no plain server runs when certificates were given.
        if (SSL_CTX_use_certificate_chain_file(m_tls->context, certificates->server_pem.c_str()) != 1
            || SSL_CTX_use_PrivateKey_file(m_tls->context, certificates->server_key.c_str(), SSL_FILETYPE_PEM) != 1)
            throw std::runtime_error("the test server cannot load its certificate");
    }
    m_thread = std::thread([this] { m_listener.serve([this](int client) { answer(client); }); });
}

LocalServer::~LocalServer()
{
    // Shutting the listener down wakes the blocked accept.
    m_listener.stop();
    m_thread.join();
}

std::string LocalServer::url(std::string_view path) const
{
    return fmt::format("{}://127.0.0.1:{}{}", m_tls ? "https" : "http", m_listener.port(), path);
}

std::vector<LocalRequest> LocalServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void LocalServer::answer(int client)
{
    Connection connection(client, m_tls ? m_tls->context : nullptr);
    if (connection.failed())
        return;
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
        long n = connection.read(buffer, sizeof buffer);
        if (n <= 0)
            return;
        head.append(buffer, static_cast<std::size_t>(n));
    }
    // Only the head is parsed; bytes after the blank line, such as a request body, are read but
    // not kept.
    auto request = parse_request(std::string_view(head).substr(0, head.find("\r\n\r\n")));
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
    }
    auto reply = m_handler(request);
    auto response = fmt::format("HTTP/1.1 {} {}\r\nConnection: close\r\n", reply.status, reason_phrase(reply.status));
    // 204 and 304 get neither Content-Length nor body, whatever the reply holds; e.g. status 204
    // with body "x" goes out as a bare head.
    if (reply.announce_length && reply.status != 204 && reply.status != 304)
        response += fmt::format("Content-Length: {}\r\n", reply.body.size());
    for (auto const& [name, value] : reply.headers)
        response += name + ": " + value + "\r\n";
    response += "\r\n";
    if (reply.status != 204 && reply.status != 304)
        response += reply.body;
    // Connection's destructor then shuts TLS down and closes the socket, which marks the end of a
    // body sent without Content-Length.
    connection.write(response);
}

}
