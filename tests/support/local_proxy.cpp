#include "support/local_proxy.hpp"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace quillforge::testing {

namespace {

bool send_all(int fd, std::string_view data)
{
    while (!data.empty()) {
        // MSG_NOSIGNAL makes a closed peer fail this send instead of raising SIGPIPE.
        auto n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Connects to "127.0.0.1:PORT"; any other host is refused, so a test can never reach beyond loopback.
int connect_loopback(std::string_view authority)
{
    auto colon = authority.rfind(':');
    if (colon == std::string_view::npos || authority.substr(0, colon) != "127.0.0.1")
        return -1;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(std::stoi(std::string(authority.substr(colon + 1)))));
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// Copies bytes both ways until either side closes.
void relay(int a, int b)
{
    pollfd fds[2] = { { a, POLLIN, 0 }, { b, POLLIN, 0 } };
    char buffer[16384];
    // A poll that fails or sees 10 seconds without traffic ends the relay, as does an end of file
    // or a failed send on either side.
    while (::poll(fds, 2, 10000) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            auto n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0 || !send_all(fds[1 - i].fd, std::string_view(buffer, static_cast<std::size_t>(n))))
                return;
        }
    }
}

}

LocalProxy::LocalProxy()
{
    m_thread = std::thread([this] {
        m_listener.serve([this](int client) {
            forward(client);
            ::close(client);
        });
    });
}

LocalProxy::~LocalProxy()
{
    m_listener.stop();
    m_thread.join();
}

std::string LocalProxy::url() const { return fmt::format("http://127.0.0.1:{}", m_listener.port()); }

std::vector<std::string> LocalProxy::request_lines() const
{
    std::lock_guard lock(m_mutex);
    return m_request_lines;
}

void LocalProxy::forward(int client)
{
    std::string head;
    char buffer[4096];
    // Reads until the blank line that ends the head; the same read may already bring body or
    // tunnel bytes after it.
    while (head.find("\r\n\r\n") == std::string::npos) {
        auto n = ::read(client, buffer, sizeof buffer);
        if (n <= 0)
            return;
        head.append(buffer, static_cast<std::size_t>(n));
    }
    auto line_end = head.find("\r\n");
    std::string line = head.substr(0, line_end);
    {
        std::lock_guard lock(m_mutex);
        m_request_lines.push_back(line);
    }
    auto first_space = line.find(' ');
    auto second_space = line.find(' ', first_space + 1);
    // A line with fewer than two spaces is dropped without a reply; the client only sees the
    // connection close.
    if (first_space == std::string::npos || second_space == std::string::npos)
        return;
    std::string method = line.substr(0, first_space);
    std::string target = line.substr(first_space + 1, second_space - first_space - 1);
    if (method == "CONNECT") {
        int upstream = connect_loopback(target);
        if (upstream < 0) {
            send_all(client, "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
            return;
        }
        // Bytes the client sent after its CONNECT head belong to the tunnel.
        auto after_head = std::string_view(head).substr(head.find("\r\n\r\n") + 4);
        if (send_all(client, "HTTP/1.1 200 Connection established\r\n\r\n") && send_all(upstream, after_head))
            relay(client, upstream);
        ::close(upstream);
        return;
    }
    // "GET http://127.0.0.1:PORT/path HTTP/1.1" goes on as "GET /path HTTP/1.1".
    constexpr std::string_view scheme = "http://";
    if (!target.starts_with(scheme))
        return;
    auto path_start = target.find('/', scheme.size());
    auto authority = target.substr(scheme.size(), path_start - scheme.size());
    auto path = path_start == std::string::npos ? std::string("/") : target.substr(path_start);
    int upstream = connect_loopback(authority);
    if (upstream < 0) {
        send_all(client, "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
        return;
    }
    // After the new path come the rest of the request line from its second space, then the header
    // lines and blank line unchanged; body bytes already read into head go along too, and relay
    // carries the rest.
    if (send_all(upstream, method + " " + path + line.substr(second_space) + head.substr(line_end)))
        relay(client, upstream);
    ::close(upstream);
}

}
