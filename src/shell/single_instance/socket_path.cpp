/*
 * Chooses the single-instance socket's path. It uses XDG_RUNTIME_DIR when that value is absolute;
 * otherwise it uses a per-user folder in the temporary directory, which must be private to this
 * user.
 */
#include "shell/single_instance/socket_path.hpp"

#include "base/environment.hpp"

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace quillforge {

namespace {

// Dots and hyphens become underscores, so "app.quillforge" gives "app_quillforge_si.sock".
std::string socket_file_name(std::string_view identifier)
{
    std::string name(identifier);
    for (char& c : name) {
        if (c == '.' || c == '-')
            c = '_';
    }
    return name + "_si.sock";
}

Result<void> ensure_private_folder(std::filesystem::path const& dir)
{
    // A successful mkdir means the folder is new, so only a folder that already existed needs the
    // checks below.
    if (::mkdir(dir.c_str(), 0700) == 0)
        return {};
    if (errno != EEXIST)
        return fail("cannot create " + dir.string() + ": " + os_error(errno).message);
    // lstat rather than stat, so a symlink at this name is not followed and fails the directory
    // test.
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0)
        return fail("cannot inspect " + dir.string() + ": " + os_error(errno).message);
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
        return fail(dir.string() + " is not a private folder of this user");
    return {};
}

}

Result<std::filesystem::path> single_instance_socket_path(std::string_view identifier)
{
    auto name = socket_file_name(identifier);
    if (auto runtime_dir = environment_value("XDG_RUNTIME_DIR"); runtime_dir && runtime_dir->starts_with('/'))
        return std::filesystem::path(*runtime_dir) / name;

    std::error_code ec;
    auto temp = std::filesystem::temp_directory_path(ec);
    if (ec)
        temp = "/tmp";
    auto dir = temp / (std::string(identifier) + "-" + std::to_string(::geteuid()));
    TRY(ensure_private_folder(dir));
    return dir / name;
}

}
