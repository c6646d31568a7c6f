#include "library/show_folder.hpp"

#include "library/paths.hpp"

namespace quillforge {

Result<void> show_library_folder(SettingsLocation const& location, std::initializer_list<std::string_view> ids,
    OpenWithSystem const& open_path)
{
    auto root = TRY(require_root_folder(location));
    auto path = TRY(validate_path(root, ids));
    return open_path(path);
}

}
