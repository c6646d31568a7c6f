/*
 * Turns JSON into an InputsMap, where each input's definition may be an object keyed by field name
 * or an array in field order. ArgReader wraps this behind a key lookup and attaches the key to any
 * error. Failures travel as std::expected holding a bare reason string, and TRY returns the first
 * one unchanged. Reading therefore stops at the first bad field or input, and no partial map is
 * ever returned.
 */
#include "library/args.hpp"

#include "library/input_definition_field.hpp"

#include <fmt/format.h>

namespace quillforge {

namespace {

using Reason = std::unexpected<std::string>;

std::expected<std::optional<std::string>, std::string> read_optional_string(Json const& value)
{
    // A null reads as an absent value, not an error.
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
        // A JSON null default means no default, the same as leaving the field out; any other JSON
        // value is kept as it is.
        def.default_value = value.is_null() ? std::nullopt : std::optional<Json>(value);
        return {};
    case InputDefinitionField::Description: def.description = TRY(read_optional_string(value)); return {};
    case InputDefinitionField::Options: def.options = TRY(read_options(value)); return {};
    // Keys the enum does not know are ignored rather than refused.
    case InputDefinitionField::Unknown: return {};
    }
    // Reached only by an enum value outside the listed cases.
    return {};
}

std::expected<InputDefinition, std::string> read_definition_object(Json const& object)
{
    InputDefinition def;
    bool has_type = false;
    for (auto const& [key, value] : object.items()) {
        auto field = input_definition_field_from_name(key);
        TRY(read_field(field, value, def));
        // Every other field may be absent, but a missing type fails once all the keys have been
        // read.
        has_type = has_type || field == InputDefinitionField::Type;
    }
    if (!has_type)
        return Reason("missing field `type`");
    return def;
}

std::expected<InputDefinition, std::string> read_definition_array(Json const& array)
{
    // Element i is read as field number i, in the enum's order.
    if (array.empty())
        return Reason("invalid length 0, expected struct InputDefinition with 4 elements");
    // Too many elements is refused. For example, with four field names, a 5-element array gives
    // "invalid length 5, expected fewer elements in array".
    if (array.size() > input_definition_field_names.size())
        return Reason(fmt::format("invalid length {}, expected fewer elements in array", array.size()));
    InputDefinition def;
    for (std::size_t i = 0; i < array.size(); ++i)
        TRY(read_field(static_cast<InputDefinitionField>(i), array[i], def));
    return def;
}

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
        // One unreadable definition ends the whole read, so the caller never receives some of the
        // inputs.
        inputs.set(name, TRY(std::move(def)));
    }
    return inputs;
}

Result<InputsMap> ArgReader::inputs(std::string_view key) const
{
    auto const* value = member(key);
    // The key is required here, while optional_inputs accepts its absence.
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
    // A missing key and a null value both mean none, but a present value that cannot be read still
    // fails.
    if (!value || value->is_null())
        return std::nullopt;
    auto inputs = read_input_definitions_json(*value);
    if (!inputs)
        return refuse(key, inputs.error());
    return std::optional<InputsMap>(std::move(*inputs));
}

}
