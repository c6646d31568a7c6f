#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillforge {

inline constexpr char32_t replacement_character = 0xFFFD;

// One code point read from UTF-8; an invalid sequence reads as U+FFFD spanning its longest valid prefix (at least
// one byte), the same bytes other lossy decoders replace.
struct DecodedCodePoint {
    char32_t code_point;
    std::size_t length;
    bool valid;
};

DecodedCodePoint decode_utf8_at(std::string_view text, std::size_t position);

// The Unicode White_Space property.
bool is_white_space(char32_t code_point);

// The text without its leading and trailing White_Space characters.
std::string_view trim_white_space(std::string_view text);

// Byte offset of the first character at or after `position` that is not White_Space (text.size() when none).
std::size_t skip_white_space(std::string_view text, std::size_t position);

bool is_valid_utf8(std::string_view text);

// The length of `text` without a last character that is cut short: a lead byte among its last three bytes whose
// sequence would run past the end. A text read a piece at a time is valid UTF-8 exactly when each piece, less such an
// end carried over to the next one, is.
std::size_t without_cut_character(std::string_view text);

// The text with every invalid UTF-8 sequence replaced by U+FFFD.
std::string decode_utf8_lossy(std::string_view bytes);

void append_utf8(std::string& out, char32_t code_point);

}
