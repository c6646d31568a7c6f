// The listing reads thousands of templates for their names alone, and a YAML parser costs several times the reading
// of the file. Most front matters are exactly what the writer makes for the page's inputs; those are recognised
// line by line here. Anything outside that narrow layout goes to the parser, so the answer never differs from it.

#include "base/unicode.hpp"
#include "library/frontmatter_yaml.hpp"

#include <array>

namespace quillforge {

namespace {

bool is_word_char(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

// Letters, digits and "_": a plain scalar that is a text in any schema, and never null, whatever it spells.
bool is_word(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text) {
        if (!is_word_char(c))
            return false;
    }
    return true;
}

// A double-quoted scalar with no escapes and only characters YAML keeps as they are, at the front of `text`; its
// content, and `text` advanced past it. None for anything else.
std::optional<std::string_view> take_quoted(std::string_view& text)
{
    if (!text.starts_with('"'))
        return std::nullopt;
    for (std::size_t i = 1; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '"') {
            auto content = text.substr(1, i - 1);
            text.remove_prefix(i + 1);
            return content;
        }
        if (byte < 0x80) {
            if (byte < 0x20 || byte == 0x7F || byte == '\\')
                return std::nullopt;
            ++i;
            continue;
        }
        // Line breaks to YAML 1.1, stripped or unprintable: the parser's business.
        auto decoded = decode_utf8_at(text, i);
        char32_t c = decoded.code_point;
        if (!decoded.valid || c < 0xA0 || c == 0x2028 || c == 0x2029 || c == 0xFEFF || c == 0xFFFE || c == 0xFFFF)
            return std::nullopt;
        i += decoded.length;
    }
    return std::nullopt;
}

bool is_quoted(std::string_view text) { return take_quoted(text) && text.empty(); }

// A word, a quoted text, or a flow list of quoted texts.
bool is_plain_value(std::string_view text) { return is_word(text) || is_quoted(text); }

bool is_options(std::string_view text)
{
    if (text == "[]")
        return true;
    if (!text.starts_with('['))
        return false;
    text.remove_prefix(1);
    for (;;) {
        if (!take_quoted(text))
            return false;
        if (text == "]")
            return true;
        if (text.starts_with(", "))
            text.remove_prefix(2);
        else if (text.starts_with(','))
            text.remove_prefix(1);
        else
            return false;
    }
}

// "key: value" with exactly one blank after the colon.
std::optional<std::pair<std::string_view, std::string_view>> key_and_value(std::string_view line)
{
    auto colon = line.find(": ");
    if (colon == std::string_view::npos)
        return std::nullopt;
    return std::pair { line.substr(0, colon), line.substr(colon + 2) };
}

}

std::optional<std::optional<std::string>> read_plain_template_name(std::string_view yaml)
{
    std::optional<std::string> name;
    bool seen_inputs = false;
    // Inside `inputs`: whether an input is open, and which of its four fields it has had.
    bool in_inputs = false, in_input = false;
    std::array<bool, 4> fields {};
    auto close_input = [&] { return !in_input || fields[0]; };

    if (yaml.empty())
        return std::nullopt;
    while (!yaml.empty()) {
        auto end = yaml.find('\n');
        auto line = yaml.substr(0, end);
        yaml.remove_prefix(end == std::string_view::npos ? yaml.size() : end + 1);
        if (end != std::string_view::npos && yaml.empty())
            return std::nullopt;

        if (line.starts_with("    ")) {
            auto field = key_and_value(line.substr(4));
            if (!in_input || !field)
                return std::nullopt;
            static constexpr std::array<std::string_view, 4> keys { "type", "default", "description", "options" };
            std::size_t index = 0;
            while (index < keys.size() && keys[index] != field->first)
                ++index;
            if (index == keys.size() || fields[index])
                return std::nullopt;
            fields[index] = true;
            bool fine = index == 3 ? is_options(field->second)
                : index == 2       ? is_quoted(field->second)
                                   : is_plain_value(field->second);
            if (!fine)
                return std::nullopt;
        } else if (line.starts_with("  ")) {
            auto key = line.substr(2);
            if (!in_inputs || !close_input() || !key.ends_with(':') || !is_word(key.substr(0, key.size() - 1)))
                return std::nullopt;
            in_input = true;
            fields = {};
        } else {
            if (!close_input())
                return std::nullopt;
            in_inputs = in_input = false;
            if (line == "inputs:" && !seen_inputs) {
                seen_inputs = in_inputs = true;
                continue;
            }
            auto field = key_and_value(line);
            if (!field || field->first != "name" || name)
                return std::nullopt;
            auto value = field->second;
            auto text = take_quoted(value);
            if (!text || !value.empty())
                return std::nullopt;
            name = std::string(*text);
        }
    }
    // An `inputs:` with nothing under it is absent, which the parser says just as well.
    if (!close_input() || (in_inputs && !in_input))
        return std::nullopt;
    return name;
}

}
