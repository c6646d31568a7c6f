/*
 * Reads a command's arguments in the order of their descriptions, turning each into the ArgValue
 * alternative for its kind; the first refusal ends the read and is returned.
 */
#include "lib/command_description.hpp"

namespace quillforge {

namespace {

Result<ArgValue> read_arg(ArgReader const& reader, ArgDescription const& description)
{
    // Passes a read value on as the variant; a refusal stays as it is.
    auto as_value = []<typename T>(Result<T> read) -> Result<ArgValue> {
        return ArgValue(std::in_place_type<T>, TRY(std::move(read)));
    };
    switch (description.kind) {
    case ArgKind::Text:
        return description.optional ? as_value(reader.optional_text(description.name)) : as_value(reader.text(description.name));
    case ArgKind::Inputs:
        return description.optional ? as_value(reader.optional_inputs(description.name)) : as_value(reader.inputs(description.name));
    // Values and flags have a single reading here; the optional field is not consulted for them.
    case ArgKind::Values: return as_value(reader.values(description.name));
    case ArgKind::Flag: return as_value(reader.flag(description.name));
    }
    // Reached only when kind holds a value outside the enum.
    fatal("unknown argument kind");
}

}

Result<std::vector<ArgValue>> read_args(ArgReader const& reader, std::span<ArgDescription const> descriptions)
{
    std::vector<ArgValue> values;
    values.reserve(descriptions.size());
    for (auto const& description : descriptions)
        values.push_back(TRY(read_arg(reader, description)));
    return values;
}

}
