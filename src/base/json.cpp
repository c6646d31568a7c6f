/*
 * Writes text as JSON strings, writes and parses JSON values through nlohmann's ordered_json, and
 * measures nesting depth without building a tree. The string writer copies runs that need no
 * escape in one go and escapes only the bytes that need it. The depth counter scans character by
 * character, tracking whether it is inside a string.
 */
#include "base/json.hpp"

#include <algorithm>

namespace quillforge {

void append_json_string(std::string& out, std::string_view text)
{
    static constexpr char hex[] = "0123456789abcdef";
    out.push_back('"');
    std::size_t run_start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        // Bytes 0x80 and above pass through untouched, so UTF-8 sequences are copied byte for
        // byte.
        if (byte >= 0x20 && byte != '"' && byte != '\\')
            continue;
        // Copy the run of characters that need no escape in one go; most texts are a single run.
        out.append(text, run_start, i - run_start);
        run_start = i + 1;
        switch (byte) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        default:
            out += "\\u00";
            out.push_back(hex[byte >> 4]);
            out.push_back(hex[byte & 0xF]);
        }
    }
    // Copies the tail after the last escaped byte; when nothing was escaped, this is the whole
    // text.
    out.append(text, run_start, text.size() - run_start);
    out.push_back('"');
}

std::string json_string(std::string_view text)
{
    std::string out;
    append_json_string(out, text);
    return out;
}

void append_json(std::string& out, Json const& value)
{
    // nlohmann's compact dump escapes exactly as append_json_string does; invalid UTF-8 is replaced, never thrown on.
    out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string to_json_text(Json const& value)
{
    std::string out;
    append_json(out, value);
    return out;
}

std::optional<Json> parse_json(std::string_view text)
{
    // With exceptions turned off, malformed text yields a discarded value instead of throwing.
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

std::size_t json_nesting_depth(std::string_view text)
{
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool in_string = false;
    bool escaped = false;
    for (char c : text) {
        if (in_string) {
            // The escape flag keeps an escaped quote from ending the string, so in "a\"[" the
            // bracket lies inside the string and is not counted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
            continue;
        }
        switch (c) {
        case '"': in_string = true; break;
        case '[':
        case '{': deepest = std::max(deepest, ++depth); break;
        case ']':
        case '}':
            // Unmatched closers never take the count below zero: "]][" gives depth 1.
            if (depth > 0)
                --depth;
            break;
        default: break;
        }
    }
    return deepest;
}

}
