#include "base/fs.hpp"
#include "library/frontmatter.hpp"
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

std::optional<Template> get_template(
    SettingsLocation const& location, std::string_view group_id, std::string_view template_id)
{
    auto path = library_path(location, { group_id, template_id, "template.md" });
    if (!path)
        return std::nullopt;
    auto text = fs::read_text_file(*path);
    if (!text)
        return std::nullopt;
    auto parsed = parse_template_text(*text);
    return Template { std::string(template_id), std::move(parsed.name), std::move(parsed.content),
        std::move(parsed.inputs) };
}

}
