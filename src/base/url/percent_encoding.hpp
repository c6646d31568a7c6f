#pragma once

#include <string>
#include <string_view>

namespace quillforge::url {

// The byte sets of the URL standard; every byte outside printable ASCII is always encoded.
enum class EncodeSet {
    C0Control,
    Fragment,
    Query,
    SpecialQuery,
    Path,
    Userinfo,
    Component,
    FormUrlencoded,
};

// Appends `text` (UTF-8) with the bytes of `set` written as %XX (upper-case hex).
void append_percent_encoded(std::string& out, std::string_view text, EncodeSet set);

// The value of a hex digit of either case, or -1 for any other byte.
int hex_digit_value(char c);

// %XX with two hex digits becomes its byte; anything else stays as it is.
std::string percent_decode(std::string_view text);

}
