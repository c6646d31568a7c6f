#pragma once

#include <string_view>

namespace quillforge {

// The platform's name as the page knows it: "darwin" on macOS, "linux" on Linux.
std::string_view platform_name();

}
