/*
 * Writes strings and JSON values as YAML text that a YAML 1.1 reader reads back as the same value.
 * The quoting writers scan the text, copy harmless bytes in runs and replace only the characters
 * that need it with escapes. reads_back_as_plain decides whether a text may be written bare.
 * append_yaml_flow_json writes JSON syntax recursively, using the flow-string writer for every
 * string and key.
 */
#include "library/yaml_text_writer.hpp"

#include "base/unicode.hpp"

#include <fmt/format.h>
#include <utility>

namespace quillforge {

namespace {

// Characters a YAML 1.1 reader folds as line breaks (U+0085, U+2028, U+2029), strips (U+FEFF) or refuses as
// unprintable (the C1 controls, U+FFFE, U+FFFF).
bool needs_unicode_escape(char32_t c)
{
    return (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0xFEFF || c == 0xFFFE || c == 0xFFFF;
}

void append_hex_escape(std::string& out, char32_t c)
{
    if (c < 0x100)
        fmt::format_to(std::back_inserter(out), "\\x{:02X}", static_cast<unsigned>(c));
    else
        fmt::format_to(std::back_inserter(out), "\\u{:04X}", static_cast<unsigned>(c));
}

// JSON string syntax with the characters above, and U+007F, as \u escapes.
void append_flow_string(std::string& out, std::string_view text)
{
    std::string json = json_string(text);
    std::size_t run_start = 0;
    for (std::size_t i = 0; i < json.size();) {
        auto byte = static_cast<unsigned char>(json[i]);
        // Bytes below 0x7F pass without decoding; DEL and every non-ASCII sequence go through the
        // decoder.
        if (byte < 0x7F) {
            ++i;
            continue;
        }
        auto decoded = decode_utf8_at(json, i);
        if (decoded.code_point == 0x7F || (decoded.valid && needs_unicode_escape(decoded.code_point))) {
            out.append(json, run_start, i - run_start);
            fmt::format_to(std::back_inserter(out), "\\u{:04X}", static_cast<unsigned>(decoded.code_point));
            run_start = i + decoded.length;
        }
        i += decoded.length;
    }
    out.append(json, run_start, json.size() - run_start);
}

bool is_plain_indicator(char c)
{
    return std::string_view("-?:,[]{}#&*!|>'\"%@`").find(c) != std::string_view::npos;
}

}

void append_yaml_quoted(std::string& out, std::string_view text)
{
    out.push_back('"');
    std::size_t run_start = 0;
    for (std::size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        char32_t c = byte;
        std::size_t length = 1;
        if (byte >= 0x80) {
            auto decoded = decode_utf8_at(text, i);
            // Bytes that are no UTF-8 are copied; the callers hold decoded texts.
            if (!decoded.valid || !needs_unicode_escape(decoded.code_point)) {
                i += decoded.length;
                continue;
            }
            c = decoded.code_point;
            length = decoded.length;
        } else if (byte >= 0x20 && byte != '"' && byte != '\\' && byte != 0x7F) {
            ++i;
            continue;
        }
        out.append(text, run_start, i - run_start);
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        // Remaining controls get a hex escape, e.g. byte 0x01 becomes \x01 and DEL becomes \x7F.
        default: append_hex_escape(out, c);
        }
        i += length;
        run_start = i;
    }
    out.append(text, run_start, text.size() - run_start);
    out.push_back('"');
}

bool reads_back_as_plain(std::string_view text)
{
    // Rejects texts a plain scalar cannot start or end with: e.g. "-x", " x" and "x:" are quoted,
    // while "a:b" may stay bare.
    if (text.empty() || is_plain_indicator(text.front()) || text.front() == ' ' || text.back() == ' '
        || text.back() == ':')
        return false;
    // ": " would start a mapping value and " #" a comment, so "a: b" and "a #b" are quoted.
    if (text.find(": ") != std::string_view::npos || text.find(" #") != std::string_view::npos)
        return false;
    for (std::size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            if (byte < 0x20 || byte == 0x7F)
                return false;
            ++i;
            continue;
        }
        auto decoded = decode_utf8_at(text, i);
        // Invalid UTF-8, any character the quoting writer escapes, and any non-ASCII character
        // is_white_space reports all force quoting.
        if (!decoded.valid || needs_unicode_escape(decoded.code_point) || is_white_space(decoded.code_point))
            return false;
        i += decoded.length;
    }
    return true;
}

void append_yaml_plain_or_quoted(std::string& out, std::string_view text)
{
    if (reads_back_as_plain(text))
        out += text;
    else
        append_yaml_quoted(out, text);
}

void append_yaml_flow_json(std::string& out, Json const& value)
{
    switch (value.type()) {
    case Json::value_t::string:
        append_flow_string(out, value.get_ref<std::string const&>());
        return;
    case Json::value_t::array: {
        out.push_back('[');
        bool first = true;
        for (auto const& item : value) {
            if (!std::exchange(first, false))
                out.push_back(',');
            append_yaml_flow_json(out, item);
        }
        out.push_back(']');
        return;
    }
    case Json::value_t::object: {
        out.push_back('{');
        bool first = true;
        for (auto const& [key, item] : value.items()) {
            if (!std::exchange(first, false))
                out.push_back(',');
            std::size_t key_start = out.size();
            append_flow_string(out, key);
            // The same limit on implicit keys holds inside flow mappings.
            if (out.size() - key_start > longest_implicit_key)
                out.insert(key_start, "? ");
            out.push_back(':');
            append_yaml_flow_json(out, item);
        }
        out.push_back('}');
        return;
    }
    default:
        // Numbers, booleans and null are written by append_json unchanged.
        append_json(out, value);
    }
}

}
