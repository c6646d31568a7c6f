#pragma once

#include "base/error.hpp"

#include <filesystem>
#include <string_view>

namespace quillforge {

// The user's application data folder for the identifier, worked out anew from the environment on every call.
// Fails with "Cannot resolve app data dir: unknown path" when no home folder can be found.
Result<std::filesystem::path> app_data_dir(std::string_view identifier);

}
