#pragma once

#include <string_view>

namespace quillforge {

// Character classes of protocol and file-format text, which mean ASCII whatever the locale or Unicode would say.

constexpr bool is_ascii_digit(int c) { return c >= '0' && c <= '9'; }

constexpr bool is_ascii_space(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Without spaces, tabs and line ends at either end.
constexpr std::string_view trim_ascii_space(std::string_view text)
{
    while (!text.empty() && is_ascii_space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_ascii_space(text.back()))
        text.remove_suffix(1);
    return text;
}

}
