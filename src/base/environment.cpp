/*
 * Reads a variable with getenv; an unset and an empty value both give nullopt.
 */
#include "base/environment.hpp"

#include <cstdlib>

namespace quillforge {

std::optional<std::string_view> environment_value(char const* name)
{
    char const* value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    return std::string_view(value);
}

}
