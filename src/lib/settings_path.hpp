#pragma once

#include "library/settings.hpp"

#include <string_view>

namespace quillforge {

// The application's identifier, which names its data folder; the build sets it.
inline constexpr std::string_view app_identifier = QF_APP_IDENTIFIER;

// The application data folder's "settings.json", worked out anew from the environment on every call; fails with
// "Cannot resolve app data dir: unknown path" when no home folder can be found.
SettingsLocation settings_file_path();

}
