#pragma once

#include "base/error.hpp"

#include <string>

namespace quillforge {

// getcwd(3): the process's working folder; fails when it cannot be told (removed, or out of reach).
Result<std::string> working_folder();

}
