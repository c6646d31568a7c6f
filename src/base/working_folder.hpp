#pragma once

#include <string>

namespace quillforge {

// getcwd(3): the process's working folder, or empty when it cannot be told (removed, or out of reach).
std::string working_folder();

}
