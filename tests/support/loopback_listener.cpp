#include "support/loopback_listener.hpp"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace quillforge::testing {

LoopbackListener::LoopbackListener()
{
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_fd, 16) != 0
        || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    m_port = ntohs(address.sin_port);
}

LoopbackListener::~LoopbackListener() { ::close(m_fd); }

void LoopbackListener::stop() const { ::shutdown(m_fd, SHUT_RDWR); }

int LoopbackListener::accept() const { return ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC); }

void LoopbackListener::serve(std::function<void(int client)> const& handle) const
{
    while (true) {
        int client = accept();
        if (client >= 0)
            handle(client);
        else if (errno != EINTR && errno != ECONNABORTED)
            return;
    }
}

bool LoopbackListener::has_pending(std::chrono::milliseconds wait) const
{
    pollfd pending { m_fd, POLLIN, 0 };
    // The wait is in milliseconds; a poll error answers false, like a timeout.
    return ::poll(&pending, 1, static_cast<int>(wait.count())) > 0;
}

}
