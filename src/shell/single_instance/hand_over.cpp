/*
 * Client side of the single-instance handover. A later launch encodes its working folder and
 * arguments as NUL-terminated pieces, connects to the running instance's Unix stream socket and
 * writes the whole message. socket_address and unix_stream_socket build the address and the
 * descriptor that hand_over uses. A refused connection or a missing socket file is answered as
 * NobodyListening rather than as an error.
 */
#include "shell/single_instance/hand_over.hpp"

#include "base/working_folder.hpp"

#include <cerrno>
#include <filesystem>
#include <sys/socket.h>

namespace quillforge {

namespace {

// Loops because send may accept only part of the bytes, and an interruption just retries.
// MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE.
bool send_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        auto sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

}

SecondLaunch this_launch(std::vector<std::string> args)
{
    return SecondLaunch { std::move(args), working_folder().value_or(std::string()) };
}

std::string encode(SecondLaunch const& launch)
{
    std::string out = launch.cwd;
    out.push_back('\0');
    for (auto const& arg : launch.args) {
        out += arg;
        out.push_back('\0');
    }
    return out;
}

Result<sockaddr_un> socket_address(std::filesystem::path const& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    auto const& text = path.native();
    // The zero-filled address keeps a NUL after the copied text, so the path must be strictly
    // shorter than sun_path.
    if (text.size() >= sizeof(address.sun_path))
        return fail("socket path too long: " + text);
    text.copy(address.sun_path, text.size());
    return address;
}

Result<UniqueFd> unix_stream_socket()
{
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd)
        return last_os_error("socket");
    return fd;
}

Result<HandOver> hand_over(sockaddr_un const& address, SecondLaunch const& launch)
{
    auto fd = TRY(unix_stream_socket());
    if (::connect(fd.get(), reinterpret_cast<sockaddr const*>(&address), sizeof address) != 0) {
        if (errno == ECONNREFUSED || errno == ENOENT)
            return HandOver::NobodyListening;
        return fail("cannot reach the running instance: " + os_error(errno).message);
    }
    // What was sent stays readable after this process ends, so it need not wait for the running instance.
    if (!send_all(fd.get(), encode(launch)))
        return fail("cannot hand over to the running instance: " + os_error(errno).message);
    return HandOver::Done;
}

}
