/*
 * Reads template and instance Markdown into records. It splits off the front matter, trims the
 * body, and takes from the YAML readers only what they managed to read. "Untitled" fills in for a
 * missing name at every step, and an unreadable front matter keeps the defaults rather than
 * failing.
 */
#include "library/frontmatter.hpp"

#include "base/unicode.hpp"
#include "library/frontmatter_yaml.hpp"

namespace quillforge {

namespace {

constexpr std::string_view untitled = "Untitled";

}

ParsedTemplate parse_template_text(std::string_view text)
{
    auto split = split_frontmatter(text);
    if (!split)
        return { .name = std::string(untitled), .content = std::string(trim_white_space(text)) };
    auto& [yaml, body] = *split;
    ParsedTemplate parsed { .name = std::string(untitled), .content = std::string(trim_white_space(body)) };
    // A failed read keeps "Untitled" and no inputs, and a read with no name keeps "Untitled" as
    // well.
    if (auto frontmatter = read_template_frontmatter_yaml(yaml)) {
        if (frontmatter->name)
            parsed.name = std::move(*frontmatter->name);
        parsed.inputs = std::move(frontmatter->inputs);
    }
    return parsed;
}

std::string parse_template_name(std::string_view text)
{
    auto split = split_frontmatter(text);
    if (!split)
        return std::string(untitled);
    // Uses the name-only reader, which may answer without building any inputs.
    auto frontmatter = read_template_frontmatter_name_yaml(split->first);
    return frontmatter && frontmatter->name ? std::move(*frontmatter->name) : std::string(untitled);
}

std::optional<Instance> parse_instance_file(std::string_view text, std::string id)
{
    auto split = split_frontmatter(text);
    // Unlike a template, a text without front matter is not an instance at all.
    if (!split)
        return std::nullopt;
    auto& [yaml, body] = *split;
    Instance instance { .id = std::move(id), .name = std::string(untitled), .content = std::string(trim_white_space(body)) };
    if (auto frontmatter = read_instance_frontmatter_yaml(yaml)) {
        if (frontmatter->name)
            instance.name = std::move(*frontmatter->name);
        instance.description = std::move(frontmatter->description);
        instance.created_at = std::move(frontmatter->created_at);
        instance.updated_at = std::move(frontmatter->updated_at);
        // Absent inputs or sample leave the instance's defaults in place.
        if (frontmatter->inputs)
            instance.inputs = std::move(*frontmatter->inputs);
        if (frontmatter->sample)
            instance.values = std::move(*frontmatter->sample);
    }
    return instance;
}

std::string trim_md_extension(std::string_view file_name)
{
    // Only one final, case-sensitive ".md" is removed: "a.md.md" becomes "a.md", and "A.MD" stays
    // as it is.
    if (file_name.ends_with(".md"))
        file_name.remove_suffix(3);
    return std::string(file_name);
}

}
