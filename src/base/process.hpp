#pragma once

#include "base/error.hpp"

#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace quillforge {

// posix_spawn(3) of `program` with `arguments` (the first is the program's name), no shell, in this environment.
Result<pid_t> spawn_process(std::filesystem::path const& program, std::vector<std::string> const& arguments);
// waitpid(2) until the child ends, again after a signal; answers its wait status.
Result<int> wait_for_process(pid_t pid);

// Runs a program to its end and tells whether it exited with status 0.
using ProcessRunner
    = std::function<bool(std::filesystem::path const& program, std::vector<std::string> const& arguments)>;
bool run_to_success(std::filesystem::path const& program, std::vector<std::string> const& arguments);

}
