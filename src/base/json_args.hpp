#pragma once

#include "base/error.hpp"
#include "base/json.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillforge {

// The JSON reader's account of a value of the wrong type: "invalid type: integer `5`, expected a string".
std::string invalid_type_reason(Json const& value, std::string_view expected);

// How a refusal is worded: the application's commands say what they were given ("invalid type: integer `5`,
// expected a string", "missing required key"), the shell's built-in commands only what they expected ("expected a
// text"). The page already shows both forms, so neither may change.
enum class ArgWording { Detailed, Brief };

// Reads a command's arguments (a JSON object); every refusal is the full text the page receives.
class JsonArgReader {
public:
    JsonArgReader(std::string_view command, Json const& args, ArgWording wording = ArgWording::Detailed)
        : m_command(command)
        , m_args(args)
        , m_wording(wording)
    {
    }

    Result<std::string> text(std::string_view key) const;
    // Absent or null is none.
    Result<std::optional<std::string>> optional_text(std::string_view key) const;
    Result<std::uint64_t> unsigned_integer(std::string_view key) const;
    // A boolean that may be left out: absent or null is false.
    Result<bool> flag(std::string_view key) const;
    // An object taken whole, its members in their order.
    Result<Json> values(std::string_view key = "values") const;
    // Any value; absent is null.
    Json any(std::string_view key) const;

    // The lenient reads: a member of another type counts as not given.
    std::optional<std::string> given_text(std::string_view key) const;
    std::optional<std::uint64_t> given_unsigned(std::string_view key) const;
    // Any integer, converted as the JSON library converts it to int.
    std::optional<int> given_int(std::string_view key) const;

    // For readers of further kinds built on this one.
    Json const* member(std::string_view key) const;
    std::unexpected<Error> refuse(std::string_view key, std::string_view reason) const;
    std::unexpected<Error> refuse_missing(std::string_view key) const;

private:
    // `value` (none when absent) is not what the argument must be: `expected` ("a string") as the detailed wording
    // names it, `brief` ("a text") as the brief one does.
    std::unexpected<Error> refuse_type(
        std::string_view key, Json const* value, std::string_view expected, std::string_view brief) const;

    std::string m_command;
    Json const& m_args;
    ArgWording m_wording;
};

}
