#pragma once

#include "base/error.hpp"

#include <filesystem>
#include <optional>

namespace quillforge {

// The variable's value as a path when it is set and not empty.
std::optional<std::filesystem::path> environment_path(char const* name);

// getpwuid_r(3): the home folder the user database records for this process's user.
Result<std::filesystem::path> recorded_home_folder();

// HOME when set and not empty, else the recorded home folder.
std::optional<std::filesystem::path> home_folder();

}
