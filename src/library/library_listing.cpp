#include "library/library_listing.hpp"

#include "base/fs.hpp"
#include "base/unicode.hpp"
#include "library/frontmatter.hpp"
#include "library/name_order.hpp"

namespace quillforge {

namespace {

struct Subfolder {
    std::string id;
    std::filesystem::path path;
};

// The visible folders of a folder (links to folders included), ids decoded from their on-disk names.
std::vector<Subfolder> visible_subfolders(std::filesystem::path const& folder)
{
    std::vector<Subfolder> found;
    auto reader = fs::DirectoryReader::open(folder);
    if (!reader)
        return found;
    while (auto name = reader->next()) {
        auto id = decode_utf8_lossy(*name);
        if (id.starts_with('.'))
            continue;
        auto path = folder / *name;
        if (auto st = fs::status(path); !st || !fs::is_directory(*st))
            continue;
        found.push_back({ std::move(id), std::move(path) });
    }
    return found;
}

}

std::vector<Template> list_group_templates(std::filesystem::path const& group_folder)
{
    std::vector<Template> templates;
    for (auto& folder : visible_subfolders(group_folder)) {
        auto text = fs::read_text_file(folder.path / "template.md");
        if (!text)
            continue;
        templates.push_back(Template { .id = std::move(folder.id), .name = parse_template_text(*text).name });
    }
    sort_by_lower_name(templates);
    return templates;
}

std::vector<Group> list_groups(SettingsLocation const& location)
{
    std::vector<Group> groups;
    auto root = load_settings(location).root_folder;
    if (!root)
        return groups;
    for (auto& folder : visible_subfolders(*root)) {
        auto name = folder.id;
        groups.push_back(Group { std::move(folder.id), std::move(name), list_group_templates(folder.path) });
    }
    sort_by_lower_name(groups);
    return groups;
}

}
