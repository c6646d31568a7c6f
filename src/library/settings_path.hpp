#pragma once

#include "library/settings.hpp"

#include <string_view>

namespace quillforge {

// The application's identifier, which names its data folder; the build sets it.
inline constexpr std::string_view app_identifier = QF_APP_IDENTIFIER;

// The user's application data folder for the identifier, worked out anew from the environment on every call.
// Fails with "Cannot resolve app data dir: unknown path" when no home folder can be found.
Result<std::filesystem::path> app_data_dir();

// app_data_dir() / "settings.json".
SettingsLocation settings_file_path();

}
