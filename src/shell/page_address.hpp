#pragma once

#include <string_view>

namespace quillforge {

// Our pages live under their own scheme; the origin is what every bridge message is checked against.
inline constexpr std::string_view page_scheme = "app";
inline constexpr std::string_view page_origin = "app://localhost";

}
