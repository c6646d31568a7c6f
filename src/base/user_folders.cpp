/*
 * Finds the user's home folder: a HOME value found by environment_path wins, and otherwise
 * getpwuid_r looks up the entry for the real user ID.
 */
#include "base/user_folders.hpp"

#include "base/environment.hpp"

#include <cerrno>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace quillforge {

std::optional<std::filesystem::path> environment_path(char const* name)
{
    auto value = environment_value(name);
    if (!value)
        return std::nullopt;
    return std::filesystem::path(*value);
}

Result<std::filesystem::path> recorded_home_folder()
{
    // sysconf returns -1 when it has no size limit to report, so 16384 bytes are used then.
    long size_hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size_hint > 0 ? static_cast<std::size_t>(size_hint) : 16384);
    passwd entry {};
    passwd* found = nullptr;
    // getpwuid_r returns its error number instead of setting errno.
    if (int error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found); error != 0)
        return std::unexpected(os_error(error, "getpwuid_r"));
    // A user without an entry, or with an empty home field, has no recorded home.
    if (!found || !found->pw_dir || !*found->pw_dir)
        return std::unexpected(os_error(ENOENT, "getpwuid_r"));
    return std::filesystem::path(found->pw_dir);
}

std::optional<std::filesystem::path> home_folder()
{
    if (auto home = environment_path("HOME"))
        return home;
    // A failed lookup is dropped; callers only learn that no home is known.
    if (auto recorded = recorded_home_folder())
        return *recorded;
    return std::nullopt;
}

}
