/*
 * Picks the library folder: a non-empty given path wins, else the root folder from the loaded
 * settings.
 */
#include "library/library_folder.hpp"

namespace quillforge {

std::optional<std::string> resolve_library_folder(SettingsLocation const& location,
    std::optional<std::string> const& folder_path)
{
    if (folder_path && !folder_path->empty())
        return folder_path;
    return load_settings(location).root_folder;
}

}
