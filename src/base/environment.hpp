#pragma once

#include <optional>
#include <string_view>

namespace quillforge {

// The variable's value when it is set and not empty; everywhere we read one, an empty value means unset.
std::optional<std::string_view> environment_value(char const* name);

}
