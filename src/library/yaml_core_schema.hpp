#pragma once

#include "base/json.hpp"
#include "library/yaml_document.hpp"

#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quillforge {

// Builds a JSON object in which a repeated key replaces the earlier value in its first place, in linear time (the
// JSON library's ordered objects look every key up one by one).
class JsonObjectBuilder {
public:
    void set(std::string_view key, Json value);
    Json build() &&;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view> {}(key); }
    };

    std::vector<std::pair<std::string, Json>> m_members;
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> m_positions;
};

// The YAML 1.2 core schema's null spellings: empty, ~, null, Null, NULL.
bool is_core_null(std::string_view plain_text);

// A plain scalar as the core schema resolves it: null, boolean, integer, float or else a string. An infinite or
// not-a-number float becomes null, as JSON has neither.
Json resolve_plain_scalar(std::string_view text);

// A node as a JSON value: scalars by the core schema (non-plain ones are strings), sequences as arrays, mappings as
// objects whose keys are the key scalars' texts (a later duplicate replaces the earlier value in its place).
// None when a mapping key is not a scalar.
std::optional<Json> yaml_to_json(YamlDocument const& document, std::size_t index);
// Whether yaml_to_json would give a value, without building it.
bool yaml_is_json(YamlDocument const& document, std::size_t index);

}
