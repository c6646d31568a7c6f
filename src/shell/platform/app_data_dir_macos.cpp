/*
 * Builds the application's data folder as home/Library/Application Support/identifier, and fails
 * when the home folder cannot be found.
 */
#include "shell/platform/app_data_dir.hpp"

#include "base/user_folders.hpp"

namespace quillforge {

Result<std::filesystem::path> app_data_dir(std::string_view identifier)
{
    if (auto home = home_folder())
        return *home / "Library/Application Support" / identifier;
    return fail("Cannot resolve app data dir: unknown path");
}

}
