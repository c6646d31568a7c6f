#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace quillforge {

// Keeps members in the order of the text; a member given twice holds its last value at its first place.
using Json = nlohmann::ordered_json;

// Appends `text` as a JSON string: \" \\ \b \t \n \f \r, other controls as \u00xx, everything else as is.
void append_json_string(std::string& out, std::string_view text);

std::string json_string(std::string_view text);

// Compact JSON of a value; texts are written with the escaping above.
void append_json(std::string& out, Json const& value);
std::string to_json_text(Json const& value);

// Parses JSON text; none when it is not one well-formed JSON value.
std::optional<Json> parse_json(std::string_view text);

// How deeply arrays and objects nest in a JSON text, counted on the text itself so that a hostile text is measured
// before any tree is built (malformed text is counted as far as it goes).
std::size_t json_nesting_depth(std::string_view text);

}
