#pragma once

#include "base/json_args.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace quillforge {

// What an argument holds. Inputs (a map of input definitions) are read by the library's reader; the JSON reader
// reads the rest.
enum class ArgKind { Text, Unsigned, Integer, Flag, Values, Any, Inputs };

// Required: refused when absent or of another kind. Optional: absent or null is none, another kind is refused.
// Lenient: a member of another kind counts as not given, so nothing is refused.
enum class ArgNeed { Required, Optional, Lenient };

inline constexpr ArgNeed optional_arg = ArgNeed::Optional;
inline constexpr ArgNeed lenient_arg = ArgNeed::Lenient;

// One argument as the page sends it.
struct ArgDescription {
    std::string_view name;
    ArgKind kind = ArgKind::Text;
    ArgNeed need = ArgNeed::Required;
};

// How a body's parameter of type T receives its argument: `fits` says which descriptions it can stand for,
// `read` reads one of those. A type without a specialisation cannot be a body's parameter.
template<typename T>
struct ArgType;

template<>
struct ArgType<std::string> {
    static constexpr bool fits(ArgDescription d) { return d.kind == ArgKind::Text && d.need == ArgNeed::Required; }
    static Result<std::string> read(JsonArgReader const& reader, ArgDescription const& d) { return reader.text(d.name); }
};

template<>
struct ArgType<std::optional<std::string>> {
    static constexpr bool fits(ArgDescription d) { return d.kind == ArgKind::Text && d.need != ArgNeed::Required; }
    static Result<std::optional<std::string>> read(JsonArgReader const& reader, ArgDescription const& d)
    {
        if (d.need == ArgNeed::Lenient)
            return reader.given_text(d.name);
        return reader.optional_text(d.name);
    }
};

template<>
struct ArgType<std::uint64_t> {
    static constexpr bool fits(ArgDescription d) { return d.kind == ArgKind::Unsigned && d.need == ArgNeed::Required; }
    static Result<std::uint64_t> read(JsonArgReader const& reader, ArgDescription const& d)
    {
        return reader.unsigned_integer(d.name);
    }
};

template<>
struct ArgType<std::optional<std::uint64_t>> {
    static constexpr bool fits(ArgDescription d) { return d.kind == ArgKind::Unsigned && d.need == ArgNeed::Lenient; }
    static Result<std::optional<std::uint64_t>> read(JsonArgReader const& reader, ArgDescription const& d)
    {
        return reader.given_unsigned(d.name);
    }
};

template<>
struct ArgType<std::optional<int>> {
    static constexpr bool fits(ArgDescription d) { return d.kind == ArgKind::Integer && d.need == ArgNeed::Lenient; }
    static Result<std::optional<int>> read(JsonArgReader const& reader, ArgDescription const& d)
    {
        return reader.given_int(d.name);
    }
};

// A flag may always be left out.
template<>
struct ArgType<bool> {
    static constexpr bool fits(ArgDescription d) { return d.kind == ArgKind::Flag && d.need == ArgNeed::Optional; }
    static Result<bool> read(JsonArgReader const& reader, ArgDescription const& d) { return reader.flag(d.name); }
};

// An object of values, or any value at all (absent is null).
template<>
struct ArgType<Json> {
    static constexpr bool fits(ArgDescription d)
    {
        return (d.kind == ArgKind::Values && d.need == ArgNeed::Required)
            || (d.kind == ArgKind::Any && d.need == ArgNeed::Optional);
    }
    static Result<Json> read(JsonArgReader const& reader, ArgDescription const& d)
    {
        if (d.kind == ArgKind::Any)
            return reader.any(d.name);
        return reader.values(d.name);
    }
};

// The most arguments a row may have: the fixed room lets each table be a compile-time constant, and a row with
// more does not compile.
inline constexpr std::size_t max_command_args = 9;

// One command as a table row: its name, its arguments, and `run`, which reads the arguments in their order with
// `Reader` and hands them to the body; the first refusal is returned and the body not run. A table whose bodies
// are member functions of the one serving it names that owner's base as `Owner`, passed first to `run`.
template<typename Call, typename Reader, typename... Owner>
struct CommandRow {
    static_assert(sizeof...(Owner) <= 1);

    std::string_view name;
    std::array<ArgDescription, max_command_args> arg_slots;
    std::size_t arg_count;
    // What `run` calls: the body behind this row, handed the row to read its arguments from.
    Result<void> (*read_and_run)(CommandRow const&, Owner&..., Call&, Reader const&);

    std::span<ArgDescription const> args() const { return { arg_slots.data(), arg_count }; }
    Result<void> run(Owner&... owner, Call& call, Reader const& reader) const
    {
        return read_and_run(*this, owner..., call, reader);
    }
};

namespace command_row_detail {

template<typename... P>
struct Params { };

// A body: `void (Call&, P...)`, or the same as a member function of `Self`.
template<typename Body>
struct BodyOf;
template<typename C, typename... P>
struct BodyOf<void (*)(C&, P...)> {
    using Call = C;
    using Args = Params<std::remove_cvref_t<P>...>;
};
template<typename S, typename C, typename... P>
struct BodyOf<void (S::*)(C&, P...)> {
    using Self = S;
    using Call = C;
    using Args = Params<std::remove_cvref_t<P>...>;
};

template<typename... P>
constexpr bool fits(Params<P...>, std::span<ArgDescription const> args)
{
    if (args.size() != sizeof...(P))
        return false;
    std::size_t i = 0;
    return (ArgType<P>::fits(args[i++]) && ...);
}

template<typename T, typename Reader>
bool read_into(std::optional<T>& slot, std::optional<Error>& refusal, Reader const& reader, ArgDescription const& arg)
{
    auto value = ArgType<T>::read(reader, arg);
    if (!value) {
        refusal = std::move(value.error());
        return false;
    }
    slot.emplace(std::move(*value));
    return true;
}

template<auto Body, typename Call, typename Reader, typename... Owner>
Result<void> run(CommandRow<Call, Reader, Owner...> const& row, Owner&... owner, Call& call, Reader const& reader)
{
    using B = BodyOf<decltype(Body)>;
    auto args = row.args();
    return [&]<typename... P>(Params<P...>) -> Result<void> {
        return [&]<std::size_t... I>(std::index_sequence<I...>) -> Result<void> {
            std::tuple<std::optional<P>...> slots;
            std::optional<Error> refusal;
            // Stops at the first refusal.
            static_cast<void>((read_into(std::get<I>(slots), refusal, reader, args[I]) && ...));
            if (refusal)
                return std::unexpected(std::move(*refusal));
            if constexpr (std::is_member_function_pointer_v<decltype(Body)>) {
                auto& self = (static_cast<typename B::Self&>(owner), ...);
                (self.*Body)(call, std::move(*std::get<I>(slots))...);
            } else {
                ((void)owner, ...);
                Body(call, std::move(*std::get<I>(slots))...);
            }
            return {};
        }(std::index_sequence_for<P...> {});
    }(typename B::Args {});
}

template<auto Body, typename Reader, typename... Owner>
consteval auto row(std::string_view name, std::span<ArgDescription const> args)
{
    using B = BodyOf<decltype(Body)>;
    if constexpr (std::is_member_function_pointer_v<decltype(Body)>)
        static_assert((std::is_base_of_v<Owner, typename B::Self> && ...) && sizeof...(Owner) == 1);
    if (args.size() > max_command_args || !fits(typename B::Args {}, args))
        throw "the arguments do not fit the body's parameters";
    CommandRow<typename B::Call, Reader, Owner...> description { name, {}, args.size(),
        run<Body, typename B::Call, Reader, Owner...> };
    for (std::size_t i = 0; i < args.size(); ++i)
        description.arg_slots[i] = args[i];
    return description;
}

}

// A table row. The body takes the call and then one parameter per argument, in order and of a type that fits the
// argument; a row whose arguments do not fit its body does not compile.
template<auto Body, typename Reader, typename... Owner, std::size_t N>
consteval auto command_row(std::string_view name, ArgDescription const (&args)[N])
{
    return command_row_detail::row<Body, Reader, Owner...>(name, args);
}

template<auto Body, typename Reader, typename... Owner>
consteval auto command_row(std::string_view name)
{
    return command_row_detail::row<Body, Reader, Owner...>(name, {});
}

}
