#pragma once

#include "library/records.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace quillforge {

// The text of "template.md": front matter with the name and the inputs, then the content exactly as given.
std::string compose_template_markdown(std::string_view name, std::string_view content, std::optional<InputsMap> const& inputs);

// The text of an instance file; an empty description is left out.
std::string compose_instance_markdown(std::string_view name, std::string_view description, std::string_view content,
    InputsMap const& inputs, ValuesMap const& values, std::string_view created_at, std::string_view updated_at);

// Appends the "inputs:" block; nothing for an empty map.
void write_inputs_yaml(std::string& out, InputsMap const& inputs);

}
