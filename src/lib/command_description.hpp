#pragma once

#include "base/command_row.hpp"
#include "lib/command_call.hpp"
#include "library/args.hpp"

#include <cstddef>
#include <optional>
#include <string_view>

namespace quillforge {

enum class CommandMode { Sync, Async };

template<>
struct ArgType<InputsMap> {
    static constexpr bool fits(ArgDescription d) { return d.kind == ArgKind::Inputs && d.need == ArgNeed::Required; }
    static Result<InputsMap> read(ArgReader const& reader, ArgDescription const& d) { return reader.inputs(d.name); }
};

template<>
struct ArgType<std::optional<InputsMap>> {
    static constexpr bool fits(ArgDescription d) { return d.kind == ArgKind::Inputs && d.need == ArgNeed::Optional; }
    static Result<std::optional<InputsMap>> read(ArgReader const& reader, ArgDescription const& d)
    {
        return reader.optional_inputs(d.name);
    }
};

// The page's reads ask for the maps of inputs and values as [name, value] pairs; a flag that may be left out.
template<>
struct ArgType<MapForm> {
    static constexpr bool fits(ArgDescription d) { return d.kind == ArgKind::Flag && d.need == ArgNeed::Optional; }
    static Result<MapForm> read(ArgReader const& reader, ArgDescription const& d)
    {
        auto pairs = reader.flag(d.name);
        if (!pairs)
            return std::unexpected(std::move(pairs.error()));
        return *pairs ? MapForm::Pairs : MapForm::Objects;
    }
};

// One of the application's commands: a row read by the library's reader, and where it runs.
struct CommandDescription : CommandRow<CommandCall, ArgReader> {
    CommandMode mode;
};

// A table row. The body takes the call and then one parameter per argument, in order and of the argument's type;
// a row whose arguments do not fit its body does not compile.
template<auto Body, std::size_t N>
consteval CommandDescription command(std::string_view name, CommandMode mode, ArgDescription const (&args)[N])
{
    return { command_row<Body, ArgReader>(name, args), mode };
}

template<auto Body>
consteval CommandDescription command(std::string_view name, CommandMode mode)
{
    return { command_row<Body, ArgReader>(name), mode };
}

}
