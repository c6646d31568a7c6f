#include "library/args.hpp"

#include "library/input_definition_field.hpp"

#include <charconv>
#include <fmt/format.h>

namespace quillforge {

namespace {

// Floats are shown as the shortest text that reads back, never in exponent form, with ".0" when integral.
std::string float_text(double value)
{
    char buffer[512];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string text(buffer, ec == std::errc {} ? end : buffer);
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

std::string unexpected_text(Json const& value)
{
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return fmt::format("boolean `{}`", value.get<bool>());
    case Json::value_t::number_integer: return fmt::format("integer `{}`", value.get<std::int64_t>());
    case Json::value_t::number_unsigned: return fmt::format("integer `{}`", value.get<std::uint64_t>());
    case Json::value_t::number_float: return fmt::format("floating point `{}`", float_text(value.get<double>()));
    case Json::value_t::string: return "string " + quoted_text(value.get_ref<std::string const&>());
    case Json::value_t::array: return "sequence";
    case Json::value_t::object: return "map";
    default: return "unknown";
    }
}

using Reason = std::unexpected<std::string>;

std::expected<std::optional<std::string>, std::string> read_optional_string(Json const& value)
{
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        return Reason(invalid_type_reason(value, "a string"));
    return value.get<std::string>();
}

std::expected<std::optional<std::vector<std::string>>, std::string> read_options(Json const& value)
{
    if (value.is_null())
        return std::nullopt;
    if (!value.is_array())
        return Reason(invalid_type_reason(value, "a sequence"));
    std::vector<std::string> options;
    options.reserve(value.size());
    for (auto const& item : value) {
        if (!item.is_string())
            return Reason(invalid_type_reason(item, "a string"));
        options.push_back(item.get<std::string>());
    }
    return options;
}

// One field of either form of a definition.
std::expected<void, std::string> read_field(InputDefinitionField field, Json const& value, InputDefinition& def)
{
    switch (field) {
    case InputDefinitionField::Type:
        if (!value.is_string())
            return Reason(invalid_type_reason(value, "a string"));
        def.type = value.get<std::string>();
        return {};
    case InputDefinitionField::Default:
        def.default_value = value.is_null() ? std::nullopt : std::optional<Json>(value);
        return {};
    case InputDefinitionField::Description: def.description = TRY(read_optional_string(value)); return {};
    case InputDefinitionField::Options: def.options = TRY(read_options(value)); return {};
    case InputDefinitionField::Unknown: return {};
    }
    return {};
}

std::expected<InputDefinition, std::string> read_definition_object(Json const& object)
{
    InputDefinition def;
    bool has_type = false;
    for (auto const& [key, value] : object.items()) {
        auto field = input_definition_field_from_name(key);
        TRY(read_field(field, value, def));
        has_type = has_type || field == InputDefinitionField::Type;
    }
    if (!has_type)
        return Reason("missing field `type`");
    return def;
}

std::expected<InputDefinition, std::string> read_definition_array(Json const& array)
{
    if (array.empty())
        return Reason("invalid length 0, expected struct InputDefinition with 4 elements");
    if (array.size() > input_definition_field_names.size())
        return Reason(fmt::format("invalid length {}, expected fewer elements in array", array.size()));
    InputDefinition def;
    for (std::size_t i = 0; i < array.size(); ++i)
        TRY(read_field(static_cast<InputDefinitionField>(i), array[i], def));
    return def;
}

}

std::string invalid_type_reason(Json const& value, std::string_view expected)
{
    return fmt::format("invalid type: {}, expected {}", unexpected_text(value), expected);
}

std::expected<InputsMap, std::string> read_input_definitions_json(Json const& value)
{
    if (!value.is_object())
        return Reason(invalid_type_reason(value, "a map"));
    InputsMap inputs;
    for (auto const& [name, definition] : value.items()) {
        std::expected<InputDefinition, std::string> def;
        if (definition.is_object())
            def = read_definition_object(definition);
        else if (definition.is_array())
            def = read_definition_array(definition);
        else
            def = Reason(invalid_type_reason(definition, "struct InputDefinition"));
        inputs.set(name, TRY(std::move(def)));
    }
    return inputs;
}

Json const* ArgReader::member(std::string_view key) const
{
    if (!m_args.is_object())
        return nullptr;
    auto it = m_args.find(key);
    return it == m_args.end() ? nullptr : &*it;
}

std::unexpected<Error> ArgReader::refuse(std::string_view key, std::string_view reason) const
{
    return fail(fmt::format("invalid args `{}` for command `{}`: {}", key, m_command, reason));
}

std::unexpected<Error> ArgReader::refuse_missing(std::string_view key) const
{
    return refuse(key, fmt::format("command {} missing required key {}", m_command, key));
}

Result<std::string> ArgReader::text(std::string_view key) const
{
    auto const* value = member(key);
    if (!value)
        return refuse_missing(key);
    if (!value->is_string())
        return refuse(key, invalid_type_reason(*value, "a string"));
    return value->get<std::string>();
}

Result<std::optional<std::string>> ArgReader::optional_text(std::string_view key) const
{
    auto const* value = member(key);
    if (!value)
        return std::nullopt;
    auto text = read_optional_string(*value);
    if (!text)
        return refuse(key, text.error());
    return std::move(*text);
}

Result<bool> ArgReader::flag(std::string_view key) const
{
    auto const* value = member(key);
    if (!value || value->is_null())
        return false;
    if (!value->is_boolean())
        return refuse(key, invalid_type_reason(*value, "a boolean"));
    return value->get<bool>();
}

Result<InputsMap> ArgReader::inputs(std::string_view key) const
{
    auto const* value = member(key);
    if (!value)
        return refuse_missing(key);
    auto inputs = read_input_definitions_json(*value);
    if (!inputs)
        return refuse(key, inputs.error());
    return std::move(*inputs);
}

Result<std::optional<InputsMap>> ArgReader::optional_inputs(std::string_view key) const
{
    auto const* value = member(key);
    if (!value || value->is_null())
        return std::nullopt;
    auto inputs = read_input_definitions_json(*value);
    if (!inputs)
        return refuse(key, inputs.error());
    return std::optional<InputsMap>(std::move(*inputs));
}

Result<ValuesMap> ArgReader::values(std::string_view key) const
{
    auto const* value = member(key);
    if (!value)
        return refuse_missing(key);
    if (!value->is_object())
        return refuse(key, invalid_type_reason(*value, "a map"));
    return *value;
}

}
