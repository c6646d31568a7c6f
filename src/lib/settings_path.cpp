/*
 * Puts "settings.json" in the app data folder and passes on any failure to find that folder.
 */
#include "lib/settings_path.hpp"

#include "shell/platform/app_data_dir.hpp"

namespace quillforge {

SettingsLocation settings_file_path()
{
    auto folder = TRY(app_data_dir(app_identifier));
    return folder / "settings.json";
}

}
