#include "library/show_folder.hpp"

#include "library/paths.hpp"

namespace quillforge {

Result<void> show_library_folder(SettingsLocation const& location, std::initializer_list<std::string_view> ids,
    OpenWithSystem const& open_path)
{
    auto root = require_root_folder(location);
    if (!root)
        return std::unexpected(root.error());
    auto path = validate_path(*root, ids);
    if (!path)
        return std::unexpected(path.error());
    return open_path(*path);
}

}
