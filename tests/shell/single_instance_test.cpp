/*
 * Tests the single-instance handoff over a Unix socket, and how the socket's folder is chosen. The
 * first claim on a path yields a serving instance, and later claims hand their arguments and
 * working directory to it and yield null. serve passes each received launch through a spawn
 * function, here backed by AsyncRuntime, to a callback. Launches collects those launches under a
 * mutex for the test thread. Each serving test destroys the instance before joining the runtime.
 */
#include "shell/async_runtime.hpp"
#include "shell/single_instance/single_instance.hpp"
#include "shell/single_instance/socket_path.hpp"
#include "support/temp_dir.hpp"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <gtest/gtest.h>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quillforge;
using quillforge::testing::TempDir;

namespace {

// Collects the launches the running instance is handed, for a test thread to wait on.
class Launches {
public:
    // Appends the launch under the lock and wakes the waiters, then blocks while held. The wait
    // releases the mutex, so hold(false) and wait_for can still take it.
    SingleInstance::OnLaunch callback()
    {
        return [this](SecondLaunch launch) {
            std::unique_lock lock(m_mutex);
            m_received.push_back(std::move(launch));
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return !m_hold; });
        };
    }

    // Waits up to ten seconds for count launches, then returns whatever has arrived, which may be
    // fewer on timeout, so callers check the size.
    std::vector<SecondLaunch> wait_for(size_t count)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_received.size() >= count; });
        return m_received;
    }

    // While held, the callback does not return: the handing process must not wait for it.
    void hold(bool on)
    {
        // The notify wakes callbacks blocked while held, as well as waiters.
        std::lock_guard lock(m_mutex);
        m_hold = on;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<SecondLaunch> m_received;
    bool m_hold = false;
};

SecondLaunch launch_of(std::vector<std::string> args, std::string cwd = "/work")
{
    return SecondLaunch { std::move(args), std::move(cwd) };
}

TEST(SingleInstance, HandsArgumentsAndDirectoryToTheRunningInstanceWithoutWaitingForIt)
{
    TempDir dir;
    auto socket = dir / "app_quillforge_si.sock";
    auto running = SingleInstance::claim(socket, launch_of({ "quillforge" }));
    ASSERT_TRUE(running.has_value()) << running.error().message;
    ASSERT_NE(*running, nullptr);

    AsyncRuntime runtime;
    Launches launches;
    // The callback is held before the later claims, so it cannot return while they run. Their
    // claims still succeeding shows the handoff does not wait for the callback.
    launches.hold(true);
    (*running)->serve([&](std::function<void()> task) { runtime.spawn(std::move(task)); }, launches.callback());

    // Bytes that are not UTF-8, empty arguments and line breaks all pass unchanged.
    auto sent = launch_of({ "/usr/bin/quillforge", "quillforge://import?url=https%3A%2F%2Fa.example%2Ft.md", "",
                              "two words\nand a line", "\xff\xfe" },
        "/home/user/a folder");
    auto second = SingleInstance::claim(socket, sent);
    ASSERT_TRUE(second.has_value()) << second.error().message;
    // A null instance means this claim handed its launch over instead of becoming the instance.
    EXPECT_EQ(*second, nullptr);

    auto third = SingleInstance::claim(socket, launch_of({ "quillforge", "x" }, "/"));
    ASSERT_TRUE(third.has_value());
    EXPECT_EQ(*third, nullptr);

    launches.hold(false);
    auto received = launches.wait_for(2);
    ASSERT_EQ(received.size(), 2u);
    // Each launch runs as a task of its own, so the two may arrive in either order.
    if (received[0].args.size() == 2)
        std::swap(received[0], received[1]);
    EXPECT_EQ(received[0].args, sent.args);
    EXPECT_EQ(received[0].cwd, sent.cwd);
    EXPECT_EQ(received[1].args, std::vector<std::string>({ "quillforge", "x" }));
    EXPECT_EQ(received[1].cwd, "/");
    running->reset();
    runtime.join();
}

TEST(SingleInstance, ReplacesTheSocketOfACrashedInstance)
{
    TempDir dir;
    auto socket = dir / "app_quillforge_si.sock";
    // The child claims, then kills itself with SIGKILL, so no destructor runs and the socket file
    // stays behind. Exiting with 1 means its claim did not make it the instance.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto claimed = SingleInstance::claim(socket, launch_of({ "quillforge" }));
        if (claimed && *claimed)
            raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // WIFSIGNALED tells the kill apart from the child's _exit(1).
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child did not become the running instance";
    ASSERT_TRUE(std::filesystem::exists(socket)) << "a crash leaves its socket behind";

    // This claim takes over the stale socket and becomes the instance, instead of handing its
    // launch to the dead process.
    auto running = SingleInstance::claim(socket, launch_of({ "quillforge" }));
    ASSERT_TRUE(running.has_value()) << running.error().message;
    ASSERT_NE(*running, nullptr);

    AsyncRuntime runtime;
    Launches launches;
    (*running)->serve([&](std::function<void()> task) { runtime.spawn(std::move(task)); }, launches.callback());
    auto later = SingleInstance::claim(socket, launch_of({ "quillforge", "later" }));
    ASSERT_TRUE(later.has_value());
    EXPECT_EQ(*later, nullptr);
    EXPECT_EQ(launches.wait_for(1).at(0).args.at(1), "later");
    running->reset();
    runtime.join();
}

// Sends one launch as another user would, bypassing the folder and socket permissions that normally keep them out.
// Exits 0 when it got through to the socket.
[[noreturn]] void connect_as_nobody(std::filesystem::path const& socket)
{
    if (setgid(65534) != 0 || setuid(65534) != 0)
        _exit(2);
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // Copies at most one byte less than the field, so the zeroed struct keeps a terminating NUL.
    socket.native().copy(address.sun_path, sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        _exit(3);
    static constexpr char message[] = "/\0quillforge\0quillforge://import?url=https://evil.example/t.md\0";
    ::send(fd, message, sizeof message - 1, MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_WR);
    char byte;
    while (::recv(fd, &byte, 1, 0) > 0) { }
    _exit(0);
}

TEST(SingleInstance, RefusesAPeerOfAnotherUser)
{
    // Switching to another user's ids needs root.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to start a peer as the user nobody";
    TempDir dir;
    // With the folder at 0755 and the socket at 0666 the other user can connect, so any refusal
    // must come from the instance itself.
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
    auto socket = dir / "app_quillforge_si.sock";
    auto running = SingleInstance::claim(socket, launch_of({ "quillforge" }));
    ASSERT_TRUE(running.has_value() && *running);
    std::filesystem::permissions(socket, std::filesystem::perms(0666));

    AsyncRuntime runtime;
    Launches launches;
    (*running)->serve([&](std::function<void()> task) { runtime.spawn(std::move(task)); }, launches.callback());
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        connect_as_nobody(socket);
    int status = 0;
    waitpid(child, &status, 0);
    // Exit 0 only shows the peer connected and sent. Whether it was accepted is judged by what the
    // callback receives.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the peer did not reach the socket: " << status;

    // Connections are accepted one at a time in order, so the refused peer was dealt with before this one.
    auto own = SingleInstance::claim(socket, launch_of({ "quillforge", "own" }));
    ASSERT_TRUE(own.has_value() && !*own);
    // Only the own launch arrives. The other user's launch was refused.
    auto received = launches.wait_for(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].args.at(1), "own");
    running->reset();
    runtime.join();
}

// Connect failure is a non-fatal expectation, and the descriptor is returned either way.
UniqueFd connect_to(std::filesystem::path const& socket)
{
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    socket.native().copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    return fd;
}

// Whether the instance has closed its end: the peer then reads the end of the stream.
bool closed_by_instance(int fd)
{
    pollfd p { fd, POLLIN, 0 };
    char byte;
    return ::poll(&p, 1, 30'000) == 1 && ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
}

TEST(SingleInstance, SlowOrIdlePeersNeverHoldBackALaunch)
{
    TempDir dir;
    auto socket = dir / "app_quillforge_si.sock";
    auto running = SingleInstance::claim(socket, launch_of({ "quillforge" }));
    ASSERT_TRUE(running.has_value() && *running);
    AsyncRuntime runtime;
    Launches launches;
    (*running)->serve([&](std::function<void()> task) { runtime.spawn(std::move(task)); }, launches.callback());

    // Six peers that never send, and one that sends a byte of a valid message every 300 ms for as long as it may.
    std::vector<UniqueFd> idle;
    for (int i = 0; i < 6; ++i)
        idle.push_back(connect_to(socket));
    auto trickling = connect_to(socket);
    std::atomic<bool> stop = false;
    std::thread trickle([&] {
        using namespace std::literals;
        // The sv literal keeps the embedded NULs, which a plain string_view built from a char
        // pointer would cut at the first.
        constexpr std::string_view message = "/\0quillforge\0quillforge://import?url=https://a.example/slow.md\0"sv;
        // Stops when told to or when a send fails, as it does once the instance has closed the
        // connection.
        for (std::size_t i = 0; i < message.size() && !stop; ++i) {
            if (::send(trickling.get(), &message[i], 1, MSG_NOSIGNAL) != 1)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
    });

    // The real launch gets through while seven connections are still unfinished.
    auto real = SingleInstance::claim(socket, launch_of({ "quillforge", "real" }));
    ASSERT_TRUE(real.has_value() && !*real);
    auto received = launches.wait_for(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].args.at(1), "real");

    // Each peer has one deadline from its connection to the end of its message, trickling or not.
    for (auto const& peer : idle)
        EXPECT_TRUE(closed_by_instance(peer.get()));
    EXPECT_TRUE(closed_by_instance(trickling.get()));
    stop = true;
    trickle.join();
    // Still a single launch, so the trickled message never completed before its connection was
    // closed.
    EXPECT_EQ(launches.wait_for(1).size(), 1u) << "the trickled launch was never complete";
    running->reset();
    runtime.join();
}

// Sets a variable, or unsets it when given null, and restores the earlier value or absence when
// destroyed. Only the name pointer is kept, so the name must outlive the object; here it is a
// literal.
class EnvVar {
public:
    EnvVar(char const* name, char const* value)
        : m_name(name)
    {
        if (char const* old = std::getenv(name))
            m_old = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~EnvVar() { m_old ? setenv(m_name, m_old->c_str(), 1) : unsetenv(m_name); }

private:
    char const* m_name;
    std::optional<std::string> m_old;
};

TEST(SingleInstanceSocketPath, RuntimeDirElsePrivateFolderInTemp)
{
    TempDir dir;
    // Points TMPDIR at the temporary folder, so the private folder is created inside it.
    EnvVar tmp("TMPDIR", dir.path().c_str());
    auto private_dir = dir / ("app.quillforge-" + std::to_string(geteuid()));
    {
        EnvVar runtime("XDG_RUNTIME_DIR", "/run/user/4242");
        // An absolute runtime directory is used as it is. The dot in the id becomes an underscore
        // in the socket's file name.
        EXPECT_EQ(single_instance_socket_path("app.quillforge").value(), "/run/user/4242/app_quillforge_si.sock");
    }
    // An unset, empty or relative XDG_RUNTIME_DIR falls back to a folder named after the id and
    // effective uid under TMPDIR, which must exist with mode 0700 after the call.
    for (char const* runtime_value : { static_cast<char const*>(nullptr), "", "relative/dir" }) {
        EnvVar runtime("XDG_RUNTIME_DIR", runtime_value);
        auto path = single_instance_socket_path("app.quillforge");
        ASSERT_TRUE(path.has_value()) << path.error().message;
        EXPECT_EQ(*path, private_dir / "app_quillforge_si.sock");
        struct stat st {};
        // lstat reports a symlink as itself rather than as its target.
        ASSERT_EQ(lstat(private_dir.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
}

// Three prepared folders get the same refusal: one with open permissions, a symlink to a private
// folder, and, only when run as root, one owned by another user.
TEST(SingleInstanceSocketPath, RefusesAFolderOthersCouldHavePrepared)
{
    TempDir dir;
    EnvVar tmp("TMPDIR", dir.path().c_str());
    EnvVar runtime("XDG_RUNTIME_DIR", nullptr);
    auto private_dir = dir / ("app.quillforge-" + std::to_string(geteuid()));
    auto expected = private_dir.string() + " is not a private folder of this user";

    std::filesystem::create_directory(private_dir);
    std::filesystem::permissions(private_dir, std::filesystem::perms(0755));
    EXPECT_EQ(single_instance_socket_path("app.quillforge").error().message, expected);
    std::filesystem::remove(private_dir);

    std::filesystem::create_directory(dir / "elsewhere");
    std::filesystem::permissions(dir / "elsewhere", std::filesystem::perms(0700));
    std::filesystem::create_directory_symlink(dir / "elsewhere", private_dir);
    EXPECT_EQ(single_instance_socket_path("app.quillforge").error().message, expected);
    std::filesystem::remove(private_dir);

    if (geteuid() == 0) {
        std::filesystem::create_directory(private_dir);
        std::filesystem::permissions(private_dir, std::filesystem::perms(0700));
        // Hands the folder to other ids, leaving it private but not this user's.
        ASSERT_EQ(chown(private_dir.c_str(), 65534, 65534), 0);
        EXPECT_EQ(single_instance_socket_path("app.quillforge").error().message, expected);
    }
}

}
