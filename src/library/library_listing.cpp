#include "library/library_listing.hpp"

#include "base/fs.hpp"
#include "base/unicode.hpp"
#include "library/frontmatter.hpp"
#include "library/name_order.hpp"

namespace quillforge {

namespace {

// Calls `visit(id, on_disk_name)` for each visible folder of `folder` (links to folders included); the id is the
// name decoded as UTF-8, while the folder is still reached by its exact on-disk name.
template<typename Visit>
void for_each_visible_subfolder(fs::DirectoryReader& folder, Visit visit)
{
    while (auto name = folder.next()) {
        auto id = decode_utf8_lossy(*name);
        if (id.starts_with('.'))
            continue;
        if (auto st = fs::status_at(folder, *name); !st || !fs::is_directory(*st))
            continue;
        visit(std::move(id), *name);
    }
}

}

std::vector<Template> list_group_templates(std::filesystem::path const& group_folder)
{
    std::vector<Template> templates;
    auto folder = fs::DirectoryReader::open(group_folder);
    if (!folder)
        return templates;
    for_each_visible_subfolder(*folder, [&](std::string id, std::string const& name) {
        auto text = fs::read_text_file_at(*folder, name + "/template.md");
        if (text)
            templates.push_back(Template { .id = std::move(id), .name = parse_template_text(*text).name });
    });
    sort_by_lower_name(templates);
    return templates;
}

std::vector<Group> list_groups(SettingsLocation const& location)
{
    std::vector<Group> groups;
    auto root = load_settings(location).root_folder;
    if (!root)
        return groups;
    auto folder = fs::DirectoryReader::open(*root);
    if (!folder)
        return groups;
    std::filesystem::path root_path = *root;
    for_each_visible_subfolder(*folder, [&](std::string id, std::string const& name) {
        auto templates = list_group_templates(root_path / name);
        groups.push_back(Group { id, std::move(id), std::move(templates) });
    });
    sort_by_lower_name(groups);
    return groups;
}

}
