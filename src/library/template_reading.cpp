/*
 * Reads the templates of one group from the library folder. Each lookup builds its path from the
 * settings location and the ids, and a refused path gives an empty result instead of an error.
 * read_template parses a template.md into its name, content and inputs, and get_template is that
 * same read with the failure dropped.
 */
#include "base/fs.hpp"
#include "library/frontmatter.hpp"
#include "library/library_files.hpp"
#include "library/library_listing.hpp"
#include "library/paths.hpp"
#include "library/templates.hpp"

namespace quillforge {

std::vector<Template> get_templates(SettingsLocation const& location, std::string_view group_id, ReadPool const& pool)
{
    auto path = library_path(location, { group_id });
    if (!path)
        return {};
    return list_group_templates(*path, pool);
}

Result<Template> read_template(SettingsLocation const& location, std::string_view group_id, std::string_view template_id)
{
    auto path = TRY(library_path(location, { group_id, template_id, "template.md" }));
    auto text = TRY(fs::read_text_file(path));
    auto parsed = parse_template_text(text);
    // The version comes from the same text whose fields are returned, so the two always agree.
    return Template { std::string(template_id), std::move(parsed.name), std::move(parsed.content),
        std::move(parsed.inputs), file_version(text) };
}

std::optional<Template> get_template(
    SettingsLocation const& location, std::string_view group_id, std::string_view template_id)
{
    auto found = read_template(location, group_id, template_id);
    if (!found)
        return std::nullopt;
    return std::move(*found);
}

}
