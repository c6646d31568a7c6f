#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace quillforge {

// The fields of an input definition, in the order of its array form; any other key is skipped with its value.
enum class InputDefinitionField { Type, Default, Description, Options, Unknown };

inline constexpr std::array<std::string_view, 4> input_definition_field_names { "type", "default", "description",
    "options" };

constexpr InputDefinitionField input_definition_field_from_name(std::string_view name)
{
    for (std::size_t i = 0; i < input_definition_field_names.size(); ++i) {
        if (input_definition_field_names[i] == name)
            return static_cast<InputDefinitionField>(i);
    }
    return InputDefinitionField::Unknown;
}

}
