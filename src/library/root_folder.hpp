#pragma once

#include "library/settings.hpp"

#include <functional>

namespace quillforge {

// The folder picker's one answer: the chosen folder, or none when the user cancelled.
using FolderChoice = std::function<void(std::optional<std::filesystem::path>)>;
// Shows the platform's folder picker and calls the choice back once; a picker may also drop it uncalled.
using FolderPicker = std::function<void(FolderChoice)>;

std::optional<std::string> get_root_folder(SettingsLocation const& location);

// Stores the path exactly as given, unchecked.
Result<void> set_root_folder(SettingsLocation const& location, std::string folder_path);

// Blocks the calling worker until the picker answers; a chosen folder is stored and answered.
Result<std::optional<std::string>> select_root_folder(SettingsLocation const& location, FolderPicker const& pick);

}
