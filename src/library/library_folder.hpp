#pragma once

#include "library/settings.hpp"

#include <optional>
#include <string>

namespace quillforge {

// The folder the iCloud Drive commands examine: `folder_path` unless absent or empty, else the stored root as stored.
std::optional<std::string> resolve_library_folder(SettingsLocation const& location,
    std::optional<std::string> const& folder_path);

}
