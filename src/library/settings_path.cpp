/*
 * Finds where the settings file lives from the environment and the user database: the platform's
 * data folder plus the build's identifier, then "settings.json".
 */
#include "library/settings_path.hpp"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace quillforge {

namespace {

std::optional<std::filesystem::path> environment_path(char const* name)
{
    char const* value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    return std::filesystem::path(value);
}

// HOME when set and not empty, else what the user database records for this user.
std::optional<std::filesystem::path> home_dir()
{
    if (auto home = environment_path("HOME"))
        return home;
    long size_hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf can answer -1 when it gives no limit; 16384 bytes is used then.
    std::vector<char> buffer(size_hint > 0 ? static_cast<std::size_t>(size_hint) : 16384);
    passwd entry {};
    passwd* found = nullptr;
    // A lookup error, no entry, or an empty home directory all count as no home folder.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir
        || !*found->pw_dir)
        return std::nullopt;
    return std::filesystem::path(found->pw_dir);
}

}

Result<std::filesystem::path> app_data_dir()
{
#ifdef __APPLE__
    // On Apple platforms only HOME or the user database are consulted; XDG_DATA_HOME is ignored.
    if (auto home = home_dir())
        return *home / "Library/Application Support" / app_identifier;
#else
    // The base-directory convention ignores a relative XDG_DATA_HOME.
    if (auto data_home = environment_path("XDG_DATA_HOME"); data_home && data_home->is_absolute())
        return *data_home / app_identifier;
    if (auto home = home_dir())
        return *home / ".local/share" / app_identifier;
#endif
    return fail("Cannot resolve app data dir: unknown path");
}

SettingsLocation settings_file_path()
{
    auto folder = TRY(app_data_dir());
    return folder / "settings.json";
}

}
