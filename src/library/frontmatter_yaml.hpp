#pragma once

#include "library/records.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace quillforge {

struct TemplateFrontmatter {
    std::optional<std::string> name;
    std::optional<InputsMap> inputs;
};

struct InstanceFrontmatter {
    std::optional<std::string> name;
    std::optional<std::string> description;
    std::optional<std::string> created_at;
    std::optional<std::string> updated_at;
    std::optional<InputsMap> inputs;
    std::optional<ValuesMap> sample;
};

// None when the front matter is unreadable: a syntax error, a second document, a record that is not a mapping,
// a record key given twice, an input without `type`, a value of the wrong shape anywhere, or a limit exceeded.
std::optional<TemplateFrontmatter> read_template_frontmatter_yaml(std::string_view text);
// The same answer as read_template_frontmatter_yaml, but the inputs are only checked, never built: `inputs` stays
// absent.
std::optional<TemplateFrontmatter> read_template_frontmatter_name_yaml(std::string_view text);

// The name (or none) of a front matter in the layout the writer gives the page's usual inputs (names and types of
// letters, digits and "_", texts in double quotes without escapes), found without a YAML parser. None at all when
// the text holds anything else, which the parser must then read.
std::optional<std::optional<std::string>> read_plain_template_name(std::string_view text);
std::optional<InstanceFrontmatter> read_instance_frontmatter_yaml(std::string_view text);

}
