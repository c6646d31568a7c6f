/*
 * Builds the values a command receives from its argument specs, reading each spec by name through
 * the reader in the specs' order. The first refusal stops the loop and becomes the whole result,
 * so later specs are never read.
 */
#include "lib/command_spec.hpp"

namespace quillforge {

namespace {

Result<ArgValue> read_arg(ArgReader const& reader, ArgSpec const& spec)
{
    // Passes a read value on as the variant; a refusal stays as it is.
    auto as_value = []<typename T>(Result<T> read) -> Result<ArgValue> {
        return ArgValue(std::in_place_type<T>, TRY(std::move(read)));
    };
    switch (spec.kind) {
    case ArgKind::Text:
        return spec.optional ? as_value(reader.optional_text(spec.name)) : as_value(reader.text(spec.name));
    case ArgKind::Inputs:
        return spec.optional ? as_value(reader.optional_inputs(spec.name)) : as_value(reader.inputs(spec.name));
    // Values are read the same way whether or not the spec is marked optional.
    case ArgKind::Values: return as_value(reader.values(spec.name));
    }
    fatal("unknown argument kind");
}

}

Result<std::vector<ArgValue>> read_args(ArgReader const& reader, std::span<ArgSpec const> specs)
{
    std::vector<ArgValue> values;
    values.reserve(specs.size());
    for (auto const& spec : specs)
        values.push_back(TRY(read_arg(reader, spec)));
    return values;
}

}
