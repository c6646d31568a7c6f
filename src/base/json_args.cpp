/*
 * Turns a command's JSON arguments into typed values, or into refusals worded as the page already
 * shows them. Each read looks its key up through member, checks the JSON type, and on a mismatch
 * goes through refuse_type, which picks the brief or detailed wording. refuse wraps every reason
 * with the key and command name. The strict reads fail on absent or mistyped members, flag and
 * optional_text accept absent or null, and the given_ reads answer none instead of failing. The
 * helpers in the unnamed namespace build the detailed "invalid type" text.
 */
#include "base/json_args.hpp"

#include <charconv>
#include <fmt/format.h>

namespace quillforge {

namespace {

// Floats are shown as the shortest text that reads back, never in exponent form, with ".0" when integral.
std::string float_text(double value)
{
    // Fixed notation of a double can run to hundreds of digits; if to_chars fails anyway, the text
    // starts empty.
    char buffer[512];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string text(buffer, ec == std::errc {} ? end : buffer);
    // 5.0 prints as "5" and becomes "5.0"; 0.1 stays "0.1".
    if (text.find('.') == std::string::npos)
        text += ".0";
    return text;
}

// Debug form of a text: quoted, with quotes, backslashes and control characters escaped.
std::string quoted_text(std::string const& text)
{
    std::string out = "\"";
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\0': out += "\\0"; break;
        default:
            if (byte < 0x20 || byte == 0x7F)
                out += fmt::format("\\u{{{:x}}}", byte);
            else
                out.push_back(c);
        }
    }
    return out + "\"";
}

// Names the value's kind as the detailed refusal shows it; arrays and objects are named without
// their contents.
std::string unexpected_text(Json const& value)
{
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return fmt::format("boolean `{}`", value.get<bool>());
    case Json::value_t::number_integer: return fmt::format("integer `{}`", value.get<std::int64_t>());
    // Signed and unsigned integers are worded the same way.
    case Json::value_t::number_unsigned: return fmt::format("integer `{}`", value.get<std::uint64_t>());
    case Json::value_t::number_float: return fmt::format("floating point `{}`", float_text(value.get<double>()));
    case Json::value_t::string: return "string " + quoted_text(value.get_ref<std::string const&>());
    case Json::value_t::array: return "sequence";
    case Json::value_t::object: return "map";
    default: return "unknown";
    }
}

}

std::string invalid_type_reason(Json const& value, std::string_view expected)
{
    return fmt::format("invalid type: {}, expected {}", unexpected_text(value), expected);
}

Json const* JsonArgReader::member(std::string_view key) const
{
    // When args is not an object (null, an array), every key reads as absent.
    if (!m_args.is_object())
        return nullptr;
    auto it = m_args.find(key);
    return it == m_args.end() ? nullptr : &*it;
}

std::unexpected<Error> JsonArgReader::refuse(std::string_view key, std::string_view reason) const
{
    return fail(fmt::format("invalid args `{}` for command `{}`: {}", key, m_command, reason));
}

std::unexpected<Error> JsonArgReader::refuse_missing(std::string_view key) const
{
    // The key appears twice in the final text, e.g. "invalid args `path` for command `open`:
    // command open missing required key path".
    return refuse(key, fmt::format("command {} missing required key {}", m_command, key));
}

std::unexpected<Error> JsonArgReader::refuse_type(
    std::string_view key, Json const* value, std::string_view expected, std::string_view brief) const
{
    // The brief wording does not tell an absent member from a mistyped one.
    if (m_wording == ArgWording::Brief)
        return refuse(key, fmt::format("expected {}", brief));
    // In the detailed wording an absent member gives the missing-key refusal instead of a type
    // account.
    return value ? refuse(key, invalid_type_reason(*value, expected)) : refuse_missing(key);
}

Result<std::string> JsonArgReader::text(std::string_view key) const
{
    auto const* value = member(key);
    if (!value || !value->is_string())
        return refuse_type(key, value, "a string", "a text");
    return value->get<std::string>();
}

Result<std::optional<std::string>> JsonArgReader::optional_text(std::string_view key) const
{
    auto const* value = member(key);
    if (!value || value->is_null())
        return std::nullopt;
    if (!value->is_string())
        return refuse_type(key, value, "a string", "a text");
    return value->get<std::string>();
}

Result<std::uint64_t> JsonArgReader::unsigned_integer(std::string_view key) const
{
    auto const* value = member(key);
    // nlohmann stores a non-negative integer from parsed text as unsigned, so 5 passes while -5
    // and 5.0 are refused.
    if (!value || !value->is_number_unsigned())
        return refuse_type(key, value, "an unsigned integer", "an unsigned integer");
    return value->get<std::uint64_t>();
}

Result<bool> JsonArgReader::flag(std::string_view key) const
{
    auto const* value = member(key);
    // Null counts as absent, but any other non-boolean is refused.
    if (!value || value->is_null())
        return false;
    if (!value->is_boolean())
        return refuse_type(key, value, "a boolean", "a boolean");
    return value->get<bool>();
}

Result<Json> JsonArgReader::values(std::string_view key) const
{
    auto const* value = member(key);
    if (!value || !value->is_object())
        return refuse_type(key, value, "a map", "an object");
    return *value;
}

Json JsonArgReader::any(std::string_view key) const
{
    auto const* value = member(key);
    // An absent key gives a default-constructed Json, which is null.
    return value ? *value : Json();
}

std::optional<std::string> JsonArgReader::given_text(std::string_view key) const
{
    auto const* value = member(key);
    if (!value || !value->is_string())
        return std::nullopt;
    return value->get<std::string>();
}

std::optional<std::uint64_t> JsonArgReader::given_unsigned(std::string_view key) const
{
    auto const* value = member(key);
    if (!value || !value->is_number_unsigned())
        return std::nullopt;
    return value->get<std::uint64_t>();
}

std::optional<int> JsonArgReader::given_int(std::string_view key) const
{
    auto const* value = member(key);
    // Signed and unsigned integers are both accepted; floats count as not given.
    if (!value || !value->is_number_integer())
        return std::nullopt;
    return value->get<int>();
}

}
