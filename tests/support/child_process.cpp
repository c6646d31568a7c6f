/*
 * Starts a program with posix_spawn, with one pipe feeding its standard input and another carrying
 * its standard output; the parent keeps the write end of the first and the read end of the second.
 * read_line buffers what read returns and splits it at line feeds. The destructor closes the input
 * first, so the program sees end of input, before killing and reaping it.
 */
#include "support/child_process.hpp"
#include "support/run_program.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quillforge::testing {

ChildProcess::ChildProcess(std::vector<std::string> const& argv)
{
    // A program that has ended fails the next write; it must not end the test with it.
    ::signal(SIGPIPE, SIG_IGN);
    int input[2];
    int output[2];
    // O_CLOEXEC keeps the parent's pipe ends out of the program; the dup2 actions still give it
    // standard input and output, since dup2 clears that flag on the copy.
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return;
    }
    auto args = spawn_arguments(argv);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    // posix_spawn, not posix_spawnp: argv[0] must be a path, not a name looked up in PATH.
    int spawned = ::posix_spawn(&m_pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    m_input = input[1];
    m_output = output[0];
    // The descriptors stay open and the destructor closes them; m_pid at -1 keeps it from killing
    // anything.
    if (spawned != 0) {
        m_pid = -1;
        ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(spawned);
    }
}

ChildProcess::~ChildProcess()
{
    if (m_input >= 0)
        ::close(m_input);
    if (m_pid > 0)
        kill_and_wait(SIGKILL);
    if (m_output >= 0)
        ::close(m_output);
}

bool ChildProcess::write(std::string_view text)
{
    while (!text.empty()) {
        auto n = ::write(m_input, text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::optional<std::string> ChildProcess::read_line()
{
    for (;;) {
        if (auto end = m_buffered.find('\n'); end != std::string::npos) {
            auto line = m_buffered.substr(0, end);
            m_buffered.erase(0, end + 1);
            return line;
        }
        char chunk[65536];
        auto n = ::read(m_output, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        m_buffered.append(chunk, static_cast<std::size_t>(n));
    }
}

int ChildProcess::kill_and_wait(int signal)
{
    ::kill(m_pid, signal);
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) { }
    m_pid = -1;
    return status;
}

}
