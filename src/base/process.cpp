/*
 * Starts programs with posix_spawn and waits for them with waitpid; run_to_success chains the two
 * and reduces the outcome to yes or no.
 */
#include "base/process.hpp"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace quillforge {

Result<pid_t> spawn_process(std::filesystem::path const& program, std::vector<std::string> const& arguments)
{
    // argv points into `arguments`, which must outlive the spawn; posix_spawn takes a
    // null-terminated array of non-const pointers.
    std::vector<char*> argv;
    for (auto const& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns its error number instead of setting errno.
    if (int error = ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ); error != 0)
        return std::unexpected(os_error(error, "posix_spawn"));
    return pid;
}

Result<int> wait_for_process(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return last_os_error("waitpid");
    }
    return status;
}

bool run_to_success(std::filesystem::path const& program, std::vector<std::string> const& arguments)
{
    auto pid = spawn_process(program, arguments);
    if (!pid)
        return false;
    auto status = wait_for_process(*pid);
    // A child ended by a signal, or a failed wait, counts as failure.
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

}
