#include "shell/single_instance/single_instance.hpp"

#include "shell/single_instance/hand_over.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <vector>

namespace quillforge {

namespace {

// A launch message is the working directory and each argument, each followed by a NUL byte: neither can hold one.
constexpr size_t max_message = 8 << 20;
// A peer has this long from its connection to the end of its message; a real launch needs a few milliseconds.
constexpr auto peer_deadline = std::chrono::seconds(1);
// Peers read at once; more wait in the listen backlog until one is done, at most a deadline later.
constexpr size_t max_peers = 16;
// How long a later launch waits for an instance that holds the lock but does not listen yet (or any more).
constexpr auto claim_patience = std::chrono::seconds(10);

std::optional<SecondLaunch> decode(std::string_view message)
{
    if (message.empty() || message.back() != '\0')
        return std::nullopt;
    SecondLaunch launch;
    bool first = true;
    while (!message.empty()) {
        auto end = message.find('\0');
        std::string part(message.substr(0, end));
        message.remove_prefix(end + 1);
        if (first)
            launch.cwd = std::move(part);
        else
            launch.args.push_back(std::move(part));
        first = false;
    }
    return launch;
}

struct Peer {
    UniqueFd fd;
    std::chrono::steady_clock::time_point deadline;
    std::string message;
    bool done = false;
};

enum class Progress { More, Complete, Dropped };

// Takes what a non-blocking peer has sent so far; its message is complete once it shuts its side.
Progress receive_some(Peer& peer)
{
    char buffer[16384];
    for (;;) {
        auto got = ::recv(peer.fd.get(), buffer, sizeof buffer, MSG_DONTWAIT);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK ? Progress::More : Progress::Dropped;
        if (got == 0)
            return Progress::Complete;
        if (peer.message.size() + static_cast<size_t>(got) > max_message)
            return Progress::Dropped;
        peer.message.append(buffer, static_cast<size_t>(got));
    }
}

// Milliseconds until the earliest deadline, for poll; -1 (no limit) without peers.
int poll_timeout(std::vector<Peer> const& peers, std::chrono::steady_clock::time_point now)
{
    if (peers.empty())
        return -1;
    auto earliest = peers.front().deadline;
    for (auto const& peer : peers)
        earliest = std::min(earliest, peer.deadline);
    auto left = std::chrono::ceil<std::chrono::milliseconds>(earliest - now).count();
    return static_cast<int>(std::max<decltype(left)>(left, 0));
}

Result<UniqueFd> listen_on(std::filesystem::path const& path, sockaddr_un const& address)
{
    // Only the holder of the lock gets here, so a socket file left behind belongs to a crashed instance.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return fail("cannot remove the stale socket " + path.string() + ": " + os_error(errno).message);
    auto fd = TRY(unix_stream_socket());
    if (::bind(fd.get(), reinterpret_cast<sockaddr const*>(&address), sizeof address) != 0)
        return fail("cannot bind " + path.string() + ": " + os_error(errno).message);
    if (::chmod(path.c_str(), 0600) != 0 || ::listen(fd.get(), SOMAXCONN) != 0)
        return fail("cannot listen on " + path.string() + ": " + os_error(errno).message);
    return fd;
}

bool peer_is_this_user(int fd)
{
    ucred peer {};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

}

SingleInstance::SingleInstance(std::filesystem::path socket_path, UniqueFd lock, UniqueFd socket, UniqueFd stop_event)
    : m_socket_path(std::move(socket_path))
    , m_lock(std::move(lock))
    , m_socket(std::move(socket))
    , m_stop_event(std::move(stop_event))
{
}

Result<std::unique_ptr<SingleInstance>> SingleInstance::claim(
    std::filesystem::path socket_path, SecondLaunch const& launch)
{
    auto address = TRY(socket_address(socket_path));
    auto lock_path = socket_path.native() + ".lock";
    UniqueFd lock(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lock)
        return fail("cannot open " + lock_path + ": " + os_error(errno).message);

    auto deadline = std::chrono::steady_clock::now() + claim_patience;
    for (;;) {
        if (::flock(lock.get(), LOCK_EX | LOCK_NB) == 0) {
            auto socket = TRY(listen_on(socket_path, address));
            UniqueFd stop_event(::eventfd(0, EFD_CLOEXEC));
            if (!stop_event)
                return last_os_error("eventfd");
            return std::unique_ptr<SingleInstance>(new SingleInstance(
                std::move(socket_path), std::move(lock), std::move(socket), std::move(stop_event)));
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
            return fail("cannot lock " + lock_path + ": " + os_error(errno).message);
        auto handed = TRY(hand_over(address, launch));
        if (handed == HandOver::Done)
            return nullptr;
        // The lock holder is starting up or shutting down; try again until one of the two settles.
        if (std::chrono::steady_clock::now() > deadline)
            return fail("the running instance holds its lock but does not listen");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void SingleInstance::serve(Spawn spawn, OnLaunch on_launch)
{
    m_listener = std::thread([this, spawn = std::move(spawn), on_launch = std::move(on_launch)] { listen(spawn, on_launch); });
}

// One thread reads every peer at once, each against its own deadline, so a slow or idle peer never holds back
// the launches behind it.
void SingleInstance::listen(Spawn const& spawn, OnLaunch const& on_launch)
{
    std::vector<Peer> peers;
    std::vector<pollfd> fds;
    for (;;) {
        auto now = std::chrono::steady_clock::now();
        std::erase_if(peers, [&](Peer const& peer) { return peer.deadline <= now; });
        fds.clear();
        fds.push_back({ m_stop_event.get(), POLLIN, 0 });
        // A negative descriptor is skipped by poll: a full table leaves new peers in the backlog.
        fds.push_back({ peers.size() < max_peers ? m_socket.get() : -1, POLLIN, 0 });
        for (auto const& peer : peers)
            fds.push_back({ peer.fd.get(), POLLIN, 0 });
        if (::poll(fds.data(), fds.size(), poll_timeout(peers, now)) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[0].revents != 0)
            return;
        for (size_t i = 0; i < peers.size(); ++i) {
            if (fds[i + 2].revents == 0)
                continue;
            auto progress = receive_some(peers[i]);
            if (progress == Progress::More)
                continue;
            peers[i].done = true;
            if (progress == Progress::Complete) {
                if (auto launch = decode(peers[i].message))
                    spawn([on_launch, launch = std::move(*launch)]() mutable { on_launch(std::move(launch)); });
            }
        }
        std::erase_if(peers, [](Peer const& peer) { return peer.done; });
        if (fds[1].revents != 0) {
            UniqueFd peer(::accept4(m_socket.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
            if (peer && peer_is_this_user(peer.get()))
                peers.push_back({ std::move(peer), std::chrono::steady_clock::now() + peer_deadline, {} });
        }
    }
}

void SingleInstance::stop_serving()
{
    if (!m_listener.joinable())
        return;
    uint64_t one = 1;
    [[maybe_unused]] auto ignored = ::write(m_stop_event.get(), &one, sizeof one);
    m_listener.join();
}

SingleInstance::~SingleInstance()
{
    stop_serving();
    // Removed while the lock is still ours, so the socket of a process that takes over next is never touched.
    ::unlink(m_socket_path.c_str());
}

}
