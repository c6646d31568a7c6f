#include "library/groups.hpp"

#include "base/fs.hpp"
#include "library/library_files.hpp"
#include "library/library_listing.hpp"
#include "library/paths.hpp"
#include "library/sanitize_name.hpp"

namespace quillforge {

Result<Group> create_group(SettingsLocation const& location, std::string_view name)
{
    auto root = require_root_folder(location);
    if (!root)
        return std::unexpected(root.error());
    auto id = sanitize_name(name);
    if (id.empty())
        id = "new-group";
    auto path = validate_path(*root, { id });
    if (!path)
        return std::unexpected(path.error());
    if (auto made = fs::create_directories(*path); !made)
        return std::unexpected(made.error());
    return Group { id, id, {} };
}

Result<void> delete_group(SettingsLocation const& location, std::string_view group_id)
{
    auto root = require_root_folder(location);
    if (!root)
        return std::unexpected(root.error());
    auto path = validate_path(*root, { group_id });
    if (!path)
        return std::unexpected(path.error());
    return remove_if_present(*path);
}

Result<Group> rename_group(SettingsLocation const& location, std::string_view group_id, std::string_view new_name)
{
    auto root = require_root_folder(location);
    if (!root)
        return std::unexpected(root.error());
    auto old_path = validate_path(*root, { group_id });
    if (!old_path)
        return std::unexpected(old_path.error());
    auto id = sanitize_name(new_name);
    auto new_path = validate_path(*root, { id });
    if (!new_path)
        return std::unexpected(new_path.error());
    if (auto renamed = fs::rename(*old_path, *new_path); !renamed)
        return std::unexpected(renamed.error());
    return Group { id, id, list_group_templates(*new_path) };
}

}
