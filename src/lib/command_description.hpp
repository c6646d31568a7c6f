#pragma once

#include "lib/command_call.hpp"
#include "library/args.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace quillforge {

enum class CommandMode { Sync, Async };

enum class ArgKind { Text, Inputs, Values, Flag };

// One argument as the page sends it; an optional one may also be absent or null.
struct ArgDescription {
    std::string_view name;
    ArgKind kind = ArgKind::Text;
    bool optional = false;
};

inline constexpr bool optional_arg = true;

// A read argument. Its type follows from the kind and optionality: a text is std::string, or std::optional of it
// when optional; inputs are InputsMap in the same way; values are ValuesMap; a flag, always optional, is bool.
using ArgValue
    = std::variant<std::string, std::optional<std::string>, InputsMap, std::optional<InputsMap>, ValuesMap, bool>;

// Reads the arguments in their order; the first refusal is the text the page receives.
Result<std::vector<ArgValue>> read_args(ArgReader const& reader, std::span<ArgDescription const> descriptions);

// save_instance has the most arguments; the fixed room lets each area's table be a compile-time constant.
inline constexpr std::size_t max_command_args = 9;

// One command: its name, where it runs, its arguments, and the body that receives them read, in the same order.
struct CommandDescription {
    std::string_view name;
    CommandMode mode;
    std::array<ArgDescription, max_command_args> arg_slots;
    std::size_t arg_count;
    void (*run)(CommandCall&, std::span<ArgValue>);

    std::span<ArgDescription const> args() const { return { arg_slots.data(), arg_count }; }
};

namespace command_description_detail {

template<typename T>
struct ArgType;
template<>
struct ArgType<std::string> {
    static constexpr ArgDescription shape { {}, ArgKind::Text, false };
};
template<>
struct ArgType<std::optional<std::string>> {
    static constexpr ArgDescription shape { {}, ArgKind::Text, true };
};
template<>
struct ArgType<InputsMap> {
    static constexpr ArgDescription shape { {}, ArgKind::Inputs, false };
};
template<>
struct ArgType<std::optional<InputsMap>> {
    static constexpr ArgDescription shape { {}, ArgKind::Inputs, true };
};
template<>
struct ArgType<ValuesMap> {
    static constexpr ArgDescription shape { {}, ArgKind::Values, false };
};
template<>
struct ArgType<bool> {
    static constexpr ArgDescription shape { {}, ArgKind::Flag, true };
};

template<typename P>
using Value = std::remove_cvref_t<P>;

template<typename... P>
constexpr bool matches(void (*)(CommandCall&, P...), std::span<ArgDescription const> args)
{
    // The last entry only gives a body without arguments an array to hold.
    constexpr ArgDescription shapes[] { ArgType<Value<P>>::shape..., ArgDescription {} };
    if (args.size() != sizeof...(P))
        return false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i].kind != shapes[i].kind || args[i].optional != shapes[i].optional)
            return false;
    }
    return true;
}

template<auto Body>
void run(CommandCall& call, std::span<ArgValue> values)
{
    [&]<typename... P>(void (*body)(CommandCall&, P...)) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            body(call, std::get<Value<P>>(std::move(values[I]))...);
        }(std::index_sequence_for<P...> {});
    }(Body);
}

}

// A table row. The body takes the call and then one parameter per argument, in order and of the argument's type;
// a row whose arguments do not fit its body does not compile.
template<auto Body, std::size_t N>
consteval CommandDescription command(std::string_view name, CommandMode mode, ArgDescription const (&args)[N])
{
    static_assert(N <= max_command_args);
    if (!command_description_detail::matches(Body, args))
        throw "the arguments do not fit the body's parameters";
    CommandDescription description { name, mode, {}, N, command_description_detail::run<Body> };
    for (std::size_t i = 0; i < N; ++i)
        description.arg_slots[i] = args[i];
    return description;
}

template<auto Body>
consteval CommandDescription command(std::string_view name, CommandMode mode)
{
    if (!command_description_detail::matches(Body, {}))
        throw "the arguments do not fit the body's parameters";
    return CommandDescription { name, mode, {}, 0, command_description_detail::run<Body> };
}

}
