#pragma once

#include "base/error.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillforge {

// The user's one native setting.
struct Settings {
    std::optional<std::string> root_folder;

    bool operator==(Settings const&) const = default;
};

// Where "settings.json" lives, or why that cannot be told (no home folder).
using SettingsLocation = Result<std::filesystem::path>;

// Never fails: a missing, unreadable or malformed file gives no root, silently.
Settings load_settings(SettingsLocation const& location);

// Creates the settings folder when needed and replaces the file whole.
Result<void> save_settings(SettingsLocation const& location, Settings const& settings);

// The file's exact text: the object over three lines, no final line feed.
std::string compose_settings_text(Settings const& settings);

// Reads the file's text leniently; none when it is not an accepted shape.
std::optional<Settings> parse_settings_text(std::string_view text);

}
