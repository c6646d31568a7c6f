#pragma once

#include <string_view>

namespace quillforge {

// The keys of an input definition; any other key is skipped with its value.
enum class InputDefinitionField { Type, Default, Description, Options, Unknown };

constexpr InputDefinitionField input_definition_field_from_name(std::string_view name)
{
    if (name == "type")
        return InputDefinitionField::Type;
    if (name == "default")
        return InputDefinitionField::Default;
    if (name == "description")
        return InputDefinitionField::Description;
    if (name == "options")
        return InputDefinitionField::Options;
    return InputDefinitionField::Unknown;
}

}
