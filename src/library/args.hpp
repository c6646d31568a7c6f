#pragma once

#include "base/error.hpp"
#include "library/records.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace quillforge {

// The JSON reader's account of a value of the wrong type: "invalid type: integer `5`, expected a string".
std::string invalid_type_reason(Json const& value, std::string_view expected);

// One JSON value as an inputs map (object or array form per definition); the error is the bare reason.
std::expected<InputsMap, std::string> read_input_definitions_json(Json const& value);

// Reads a command's arguments; every refusal is the full text the page receives.
class ArgReader {
public:
    ArgReader(std::string_view command, Json const& args)
        : m_command(command)
        , m_args(args)
    {
    }

    Result<std::string> text(std::string_view key) const;
    Result<std::optional<std::string>> optional_text(std::string_view key) const;
    // A boolean that may be left out: absent or null is false.
    Result<bool> flag(std::string_view key) const;
    Result<InputsMap> inputs(std::string_view key = "inputs") const;
    Result<std::optional<InputsMap>> optional_inputs(std::string_view key = "inputs") const;
    Result<ValuesMap> values(std::string_view key = "values") const;

private:
    Json const* member(std::string_view key) const;
    std::unexpected<Error> refuse(std::string_view key, std::string_view reason) const;
    std::unexpected<Error> refuse_missing(std::string_view key) const;

    std::string m_command;
    Json const& m_args;
};

}
