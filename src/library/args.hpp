#pragma once

#include "base/json_args.hpp"
#include "library/records.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace quillforge {

// One JSON value as an inputs map (object or array form per definition); the error is the bare reason.
std::expected<InputsMap, std::string> read_input_definitions_json(Json const& value);

// The JSON reader with the library's own kind of argument, the inputs map.
class ArgReader : public JsonArgReader {
public:
    using JsonArgReader::JsonArgReader;

    Result<InputsMap> inputs(std::string_view key = "inputs") const;
    Result<std::optional<InputsMap>> optional_inputs(std::string_view key = "inputs") const;
};

}
