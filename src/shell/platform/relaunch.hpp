#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quillforge {

struct Executable {
    std::filesystem::path path;
    std::vector<std::string> arguments;
};

// This program's executable file and its arguments (argv[0] included), read from the system.
Executable own_executable();

// Starts `executable` as a new process that outlives this one; a failure is reported on the standard error stream.
void relaunch(Executable const& executable);

}
