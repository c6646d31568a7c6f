#pragma once

#include "library/records.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quillforge {

// (front matter, body) of a text that opens with a block between "---" lines, as views into `text`, or none. The body
// is not trimmed.
std::optional<std::pair<std::string_view, std::string_view>> split_frontmatter(std::string_view text);

// Whether split_frontmatter gives the same front matter, or none, for every text that begins with `start`, so that a
// reader that needs only the front matter may stop there.
bool frontmatter_settled(std::string_view start);

// Never fails: an unreadable front matter leaves the name "Untitled" and no inputs.
ParsedTemplate parse_template_text(std::string_view text);
// parse_template_text(text).name, without building the body or the inputs.
std::string parse_template_name(std::string_view text);

// None when the text has no front matter (it is no instance); an unreadable one leaves every field at its default.
std::optional<Instance> parse_instance_file(std::string_view text, std::string id);

// An instance's id: the file name less its final ".md".
std::string trim_md_extension(std::string_view file_name);

}
