/*
 * Thin wrappers over POSIX calls on one descriptor held in a UniqueFd; each failure becomes an
 * error naming its call through last_os_error. Both opening functions go through one helper that
 * adds O_CLOEXEC.
 */
#include "base/open_file.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillforge::fs {

namespace {

Result<UniqueFd> open_file(std::filesystem::path const& path, int flags, mode_t mode = 0)
{
    // O_CLOEXEC keeps the descriptor from being inherited by programs started through exec,
    // posix_spawn included.
    UniqueFd file(::open(path.c_str(), flags | O_CLOEXEC, mode));
    if (!file)
        return last_os_error("open");
    return file;
}

}

Result<UniqueFd> create_new_file(std::filesystem::path const& path, mode_t mode)
{
    // O_EXCL with O_CREAT fails when the path exists, and O_NOFOLLOW refuses a symbolic link as
    // the last component.
    return open_file(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
}

Result<UniqueFd> open_for_reading(std::filesystem::path const& path) { return open_file(path, O_RDONLY); }

Result<std::size_t> read_some(UniqueFd const& file, std::span<char> buffer)
{
    for (;;) {
        // A short read is returned as it is; the caller reads again for more.
        ssize_t n = ::read(file.get(), buffer.data(), buffer.size());
        if (n >= 0)
            return static_cast<std::size_t>(n);
        if (errno != EINTR)
            return last_os_error("read");
    }
}

Result<void> write_all(UniqueFd const& file, std::string_view content)
{
    while (!content.empty()) {
        ssize_t n = ::write(file.get(), content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return last_os_error("write");
        }
        // write may take fewer bytes than asked; the rest goes out on the next pass.
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

Result<void> change_mode(UniqueFd const& file, mode_t mode)
{
    if (::fchmod(file.get(), mode) != 0)
        return last_os_error("fchmod");
    return {};
}

Result<void> sync(UniqueFd const& file)
{
    if (::fsync(file.get()) != 0)
        return last_os_error("fsync");
    return {};
}

Result<void> close(UniqueFd file)
{
    // release hands the descriptor over so UniqueFd does not close it a second time, whether or
    // not close fails.
    if (::close(file.release()) != 0)
        return last_os_error("close");
    return {};
}

}
