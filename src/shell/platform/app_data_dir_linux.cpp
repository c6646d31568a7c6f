/*
 * Finds the Linux data folder for an identifier: XDG_DATA_HOME when it is absolute, else
 * ~/.local/share.
 */
#include "shell/platform/app_data_dir.hpp"

#include "base/user_folders.hpp"

namespace quillforge {

Result<std::filesystem::path> app_data_dir(std::string_view identifier)
{
    // The base-directory convention ignores a relative XDG_DATA_HOME.
    if (auto data_home = environment_path("XDG_DATA_HOME"); data_home && data_home->is_absolute())
        return *data_home / identifier;
    // Reached when XDG_DATA_HOME is unset or relative.
    if (auto home = home_folder())
        return *home / ".local/share" / identifier;
    return fail("Cannot resolve app data dir: unknown path");
}

}
