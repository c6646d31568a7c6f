/*
 * Turns a display name into an id by walking it one decoded scalar at a time, then lower-casing
 * and cutting it to a scalar limit.
 */
#include "library/sanitize_name.hpp"

#include "base/lower_case.hpp"
#include "base/unicode.hpp"

namespace quillforge {

namespace {

constexpr std::size_t max_id_scalars = 100;

bool is_removed(char32_t c)
{
    switch (c) {
    case '<': case '>': case ':': case '"': case '/': case '\\': case '|': case '?': case '*': return true;
    default: return c < 0x20;
    }
}

std::string first_scalars(std::string text, std::size_t count)
{
    std::size_t offset = 0;
    // Counts decoded scalars, not bytes: with count 100, one hundred two-byte characters keep all
    // 200 bytes; shorter text stops early.
    for (std::size_t i = 0; i < count && offset < text.size(); ++i)
        offset += decode_utf8_at(text, offset).length;
    text.resize(offset);
    return text;
}

}

std::string sanitize_name(std::string_view name)
{
    std::string kept;
    kept.reserve(name.size());
    bool in_blank_run = false;
    for (std::size_t offset = 0; offset < name.size();) {
        auto decoded = decode_utf8_at(name, offset);
        offset += decoded.length;
        // A removed character does not end a run of blanks: "a | b" gives "a-b".
        if (is_removed(decoded.code_point))
            continue;
        if (is_white_space(decoded.code_point)) {
            if (!in_blank_run)
                kept += '-';
            in_blank_run = true;
            continue;
        }
        in_blank_run = false;
        append_utf8(kept, decoded.code_point);
    }
    // The cut comes after lower-casing, so it counts the lower-cased text's scalars.
    return first_scalars(to_lower_full(kept), max_id_scalars);
}

}
