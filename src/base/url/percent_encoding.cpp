/*
 * Percent-encodes and decodes URL text against fixed byte sets. Each set is a 256-entry table
 * built at compile time by adding characters to a smaller set, so every set contains the ones it
 * grows from. byte_set maps the public enum to its table.
 */
#include "base/url/percent_encoding.hpp"

#include <array>

namespace quillforge::url {

namespace {

using ByteSet = std::array<bool, 256>;

// Takes the set by value and returns the widened copy, leaving the source set unchanged.
constexpr ByteSet with(ByteSet set, std::string_view chars)
{
    for (char c : chars)
        set[static_cast<unsigned char>(c)] = true;
    return set;
}

constexpr ByteSet c0_control_set()
{
    ByteSet set {};
    for (int b = 0; b < 256; ++b)
        set[b] = b < 0x20 || b > 0x7e;
    return set;
}

// Each set is built from another one as the URL standard defines them.
constexpr ByteSet c0_control = c0_control_set();
constexpr ByteSet fragment = with(c0_control, " \"<>`");
constexpr ByteSet query = with(c0_control, " \"#<>");
constexpr ByteSet special_query = with(query, "'");
constexpr ByteSet path = with(query, "?`{}");
constexpr ByteSet userinfo = with(path, "/:;=@[\\]^|");
constexpr ByteSet component = with(userinfo, "$%&+,");
constexpr ByteSet form_urlencoded = with(component, "!'()~");

constexpr ByteSet const& byte_set(EncodeSet set)
{
    switch (set) {
    case EncodeSet::C0Control: return c0_control;
    case EncodeSet::Fragment: return fragment;
    case EncodeSet::Query: return query;
    case EncodeSet::SpecialQuery: return special_query;
    case EncodeSet::Path: return path;
    case EncodeSet::Userinfo: return userinfo;
    case EncodeSet::Component: return component;
    case EncodeSet::FormUrlencoded: return form_urlencoded;
    }
    // Reached only for a value outside the enum's named members.
    return c0_control;
}

}

int hex_digit_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void append_percent_encoded(std::string& out, std::string_view text, EncodeSet set)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    auto const& bytes = byte_set(set);
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (bytes[byte]) {
            // In the Query set a space becomes "%20", and byte 0xE9 becomes "%E9".
            out += '%';
            out += digits[byte >> 4];
            out += digits[byte & 0xf];
        } else {
            out += c;
        }
    }
}

std::string percent_decode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        int high = 0;
        int low = 0;
        // Both digits must follow the '%'. "%4" at the end and "%zz" are copied unchanged, while
        // "%41" becomes "A".
        if (text[i] == '%' && i + 2 < text.size() && (high = hex_digit_value(text[i + 1])) >= 0
            && (low = hex_digit_value(text[i + 2])) >= 0) {
            // Any byte value can result, including NUL from "%00".
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}
