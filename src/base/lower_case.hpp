#pragma once

#include <string>
#include <string_view>

namespace quillforge {

// The full Unicode lower-case mapping of UTF-8 text, untailored (no Turkish dotless i), with the final-sigma rule;
// one character may become several (U+0130 gives U+0069 U+0307).
std::string to_lower_full(std::string_view utf8);

}
