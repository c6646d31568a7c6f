#pragma once

#include <string>
#include <vector>

namespace quillforge::testing {

// The null-terminated array of pointers into `argv` that posix_spawn takes; it lives as long as `argv` does.
std::vector<char*> spawn_arguments(std::vector<std::string> const& argv);

// Runs a program (no shell) with its standard output dropped (and its error output with `quiet`) and answers its
// exit status (-1 when it did not exit normally); the test fails when the program cannot be started.
int run_program(std::vector<std::string> const& argv, bool quiet = false);

}
