/*
 * Creates, deletes and renames group folders in the library; each turns a group id into a folder
 * path with library_path and acts on that folder. A new or renamed group takes its sanitized name
 * as both its id and its display name.
 */
#include "library/groups.hpp"

#include "base/fs.hpp"
#include "library/library_files.hpp"
#include "library/library_listing.hpp"
#include "library/paths.hpp"
#include "library/sanitize_name.hpp"

namespace quillforge {

Result<Group> create_group(SettingsLocation const& location, std::string_view name)
{
    auto id = sanitize_name(name);
    if (id.empty())
        id = "new-group";
    auto path = TRY(library_path(location, { id }));
    TRY(fs::create_directories(path));
    return Group { id, id, {} };
}

Result<void> delete_group(SettingsLocation const& location, std::string_view group_id)
{
    auto path = TRY(library_path(location, { group_id }));
    return remove_if_present(path);
}

Result<Group> rename_group(SettingsLocation const& location, std::string_view group_id, std::string_view new_name)
{
    auto old_path = TRY(library_path(location, { group_id }));
    auto id = sanitize_name(new_name);
    auto new_path = TRY(library_path(location, { id }));
    TRY(fs::rename(old_path, new_path));
    // The template list is read back from the folder at its new path, so it shows what the rename
    // carried along.
    return Group { id, id, list_group_templates(new_path) };
}

}
