#pragma once

#include "library/settings.hpp"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace quillforge {

using OpenWithSystem = std::function<Result<void>(std::string const&)>;

// The system settings pane where the user grants the program access to protected folders.
inline constexpr std::string_view privacy_settings_url
    = "x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles";

// Opens the folder of a group or template (ids under the root) in the file manager. Fails with the root's, the
// path check's or the opener's error, in that order; whether the folder exists is left to the opener.
Result<void> show_library_folder(SettingsLocation const& location, std::initializer_list<std::string_view> ids,
    OpenWithSystem const& open_path);

}
