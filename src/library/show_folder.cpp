/*
 * Opens a checked library path through the supplied opener; a path error returns before the opener
 * runs.
 */
#include "library/show_folder.hpp"

#include "library/paths.hpp"

namespace quillforge {

Result<void> show_library_folder(SettingsLocation const& location, std::initializer_list<std::string_view> ids,
    OpenWithSystem const& open_path)
{
    auto path = TRY(library_path(location, ids));
    return open_path(path);
}

}
