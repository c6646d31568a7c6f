#include "base/atomic_file.hpp"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <fmt/format.h>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace quillforge {

namespace {

using Path = std::filesystem::path;

// Writing through a link keeps the user's link in place; a dangling one is replaced by the file itself.
Path resolve_link(Path const& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved))
        return path;
    return resolved;
}

std::string temporary_name(std::string const& file_name)
{
    thread_local std::mt19937_64 random(std::random_device {}());
    // A short prefix of the name keeps the temporary name within the system's length limit; the cut falls on a
    // UTF-8 character boundary so that file managers can still show it.
    std::size_t cut = std::min<std::size_t>(file_name.size(), 64);
    while (cut > 0 && cut < file_name.size() && (static_cast<unsigned char>(file_name[cut]) & 0xC0) == 0x80)
        --cut;
    return fmt::format(".{}.tmp-{:016x}", file_name.substr(0, cut), random());
}

Result<void> write_all(int fd, std::string_view content)
{
    while (!content.empty()) {
        ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::unexpected(os_error(errno));
        }
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

// Fills and closes the new file; every failure is reported with the first error met.
Result<void> fill(int fd, std::string_view content, std::optional<mode_t> keep_mode)
{
    Result<void> result;
    if (keep_mode && ::fchmod(fd, *keep_mode) != 0)
        result = std::unexpected(os_error(errno));
    if (result)
        result = write_all(fd, content);
    if (result && ::fsync(fd) != 0)
        result = std::unexpected(os_error(errno));
    if (::close(fd) != 0 && result)
        result = std::unexpected(os_error(errno));
    return result;
}

// Makes the rename itself survive a power cut; a folder that refuses fsync changes nothing for the caller.
void sync_folder(Path const& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}

Result<void> refuse_final_link(std::filesystem::path const& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        return fail(fmt::format("{} is a symbolic link; it is not written through", path.string()));
    return {};
}

Result<void> replace_file(
    std::filesystem::path const& path, std::string_view content, mode_t new_file_mode, FinalLink final_link)
{
    // A link planted after this check is itself replaced by the rename, so nothing outside is written either way.
    if (final_link == FinalLink::Refuse) {
        if (auto refused = refuse_final_link(path); !refused)
            return refused;
    }
    Path target = final_link == FinalLink::Follow ? resolve_link(path) : path;
    std::optional<mode_t> keep_mode;
    if (struct stat st {}; ::stat(target.c_str(), &st) == 0)
        keep_mode = st.st_mode & 07777;
    Path folder = target.parent_path();
    if (folder.empty())
        folder = ".";

    Path temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = folder / temporary_name(target.filename().string());
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, keep_mode ? 0600 : new_file_mode);
        if (fd < 0 && (errno != EEXIST || attempt == 16))
            return std::unexpected(os_error(errno));
    }
    auto filled = fill(fd, content, keep_mode);
    if (filled && ::rename(temporary.c_str(), target.c_str()) != 0)
        filled = std::unexpected(os_error(errno));
    if (!filled) {
        ::unlink(temporary.c_str());
        return filled;
    }
    sync_folder(folder);
    return {};
}

}
