#pragma once

#include <optional>
#include <string_view>

namespace quillforge::url {

bool is_special_scheme(std::string_view scheme);

// 80 for http, 443 for https …; none for file and the non-special schemes.
std::optional<unsigned> default_port(std::string_view scheme);

}
