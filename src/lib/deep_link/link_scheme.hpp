#pragma once

#include <string_view>

namespace quillforge {

// The URL scheme of the application's links: the deep-link component's configured scheme, and the one scheme whose
// links are taken.
inline constexpr std::string_view link_scheme = "quillforge";

}
