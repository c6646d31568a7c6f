#pragma once

#include "base/json.hpp"
#include "library/yaml_document.hpp"

#include <optional>
#include <string_view>

namespace quillforge {

// The YAML 1.2 core schema's null spellings: empty, ~, null, Null, NULL.
bool is_core_null(std::string_view plain_text);

// A plain scalar as the core schema resolves it: null, boolean, integer, float or else a string. An infinite or
// not-a-number float becomes null, as JSON has neither.
Json resolve_plain_scalar(std::string_view text);

// A node as a JSON value: scalars by the core schema (non-plain ones are strings), sequences as arrays, mappings as
// objects whose keys are the key scalars' texts (a later duplicate replaces the earlier value in its place).
// None when a mapping key is not a scalar.
std::optional<Json> yaml_to_json(YamlDocument const& document, std::size_t index);

}
