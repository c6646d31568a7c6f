#include "base/fs.hpp"

#include "base/unicode.hpp"
#include "base/unique_fd.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <fmt/format.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace quillforge::fs {

namespace {

int mkdir_error(Path const& path, mode_t mode) { return ::mkdir(path.c_str(), mode) == 0 ? 0 : errno; }

bool is_folder(Path const& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Result<void> remove_contents(int dir_fd);

// Removes one entry of the folder `dir_fd`; folders are opened without following links, so a link swapped in
// for a folder is removed, never walked into.
Result<void> remove_entry_at(int dir_fd, char const* name)
{
    struct stat st {};
    if (::fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return last_os_error("fstatat");
    if (!S_ISDIR(st.st_mode)) {
        if (::unlinkat(dir_fd, name, 0) != 0)
            return last_os_error("unlinkat");
        return {};
    }
    UniqueFd child(::openat(dir_fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (child.get() < 0)
        return last_os_error("openat");
    TRY(remove_contents(child.release()));
    if (::unlinkat(dir_fd, name, AT_REMOVEDIR) != 0)
        return last_os_error("unlinkat");
    return {};
}

// Takes ownership of `dir_fd`.
Result<void> remove_contents(int dir_fd)
{
    DIR* dir = ::fdopendir(dir_fd);
    if (!dir) {
        auto error = last_os_error("fdopendir");
        ::close(dir_fd);
        return error;
    }
    Result<void> result;
    errno = 0;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            result = remove_entry_at(::dirfd(dir), entry->d_name);
            if (!result)
                break;
        }
        errno = 0;
    }
    if (result && errno != 0)
        result = last_os_error("readdir");
    ::closedir(dir);
    return result;
}

}

Result<void> check_file_size(std::size_t size)
{
    if (size > max_file_size)
        return fail(fmt::format("file larger than the limit of {} bytes", max_file_size));
    return {};
}

Result<struct stat> status(Path const& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return last_os_error("stat");
    return st;
}

Result<struct stat> link_status(Path const& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return last_os_error("lstat");
    return st;
}

bool is_directory(struct stat const& st) { return S_ISDIR(st.st_mode); }

bool is_regular_file(struct stat const& st) { return S_ISREG(st.st_mode); }

Result<void> create_directories(Path const& path, mode_t mode)
{
    int error = mkdir_error(path, mode);
    if (error == ENOENT) {
        auto parent = path.parent_path();
        if (!parent.empty() && parent != path) {
            TRY(create_directories(parent, mode));
            error = mkdir_error(path, mode);
        }
    }
    // EEXIST is fine only when a folder stands there (made earlier, or by someone else meanwhile).
    if (error == 0 || (error == EEXIST && is_folder(path)))
        return {};
    return std::unexpected(os_error(error, "mkdir"));
}

Result<Path> real_path(Path const& path)
{
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved))
        return last_os_error("realpath");
    return Path(resolved);
}

Result<void> rename(Path const& from, Path const& to)
{
    if (::rename(from.c_str(), to.c_str()) != 0)
        return last_os_error("rename");
    return {};
}

Result<void> remove_file(Path const& path)
{
    if (::unlink(path.c_str()) != 0)
        return last_os_error("unlink");
    return {};
}

Result<void> remove_tree(Path const& path)
{
    auto st = TRY(link_status(path));
    if (!is_directory(st))
        return remove_file(path);
    UniqueFd dir(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (dir.get() < 0)
        return last_os_error("open");
    TRY(remove_contents(dir.release()));
    if (::rmdir(path.c_str()) != 0)
        return last_os_error("rmdir");
    return {};
}

namespace {

ssize_t read_at(int fd, char* into, std::size_t size, std::size_t at)
{
    for (;;) {
        ssize_t n = ::pread(fd, into, size, static_cast<off_t>(at));
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

// Only regular files are read, and only up to the limit: a FIFO would block the reader for good, a device or a huge
// file would fill the memory. Opened without blocking for the same reason; regular files ignore the flag.
// Reads are positioned, so that most texts need no status query: a pipe or socket refuses a positioned read, a
// folder refuses any read, and only an empty first read (an empty file, or a device such as /dev/null) or a full
// one (a large file, or a device that never ends) asks for the file's type and size.
// The size of a file that must be a regular one of at most max_file_size bytes.
Result<std::size_t> regular_file_size(UniqueFd const& fd)
{
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return last_os_error("fstat");
    if (!S_ISREG(st.st_mode))
        return fail("not a regular file");
    TRY(check_file_size(static_cast<std::uint64_t>(st.st_size)));
    return static_cast<std::size_t>(st.st_size);
}

Result<std::string> read_all(UniqueFd const& fd, std::string_view open_call)
{
    if (fd.get() < 0)
        return last_os_error(open_call);
    char first[16384];
    ssize_t got = read_at(fd.get(), first, sizeof first, 0);
    if (got < 0)
        return errno == ESPIPE ? fail("not a regular file") : last_os_error("pread");
    std::size_t filled = static_cast<std::size_t>(got);
    // One byte of room more than is expected, for the read that sees the end.
    std::size_t room = filled + 1;
    if (filled == 0 || filled == sizeof first) {
        // One read more than the size reports sees a file that grew meanwhile, so the limit still holds.
        room = std::max(TRY(regular_file_size(fd)), filled) + 1;
    }
    std::string content(first, filled);
    for (;;) {
        if (filled == room) {
            TRY(check_file_size(room));
            room = std::min<std::size_t>(room * 2, max_file_size + 1);
        }
        // The room is read into as it is, never cleared first: a large file would otherwise be written twice.
        int read_error = 0;
        ssize_t n = 0;
        content.resize_and_overwrite(room, [&](char* data, std::size_t) {
            n = read_at(fd.get(), data + filled, room - filled, filled);
            read_error = errno;
            return filled + static_cast<std::size_t>(std::max<ssize_t>(n, 0));
        });
        if (n < 0)
            return std::unexpected(os_error(read_error, "pread"));
        if (n == 0)
            break;
        filled += static_cast<std::size_t>(n);
    }
    return content;
}

constexpr int read_flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

Result<std::string> require_utf8(Result<std::string> content)
{
    if (content && !is_valid_utf8(*content))
        return fail("stream did not contain valid UTF-8");
    return content;
}

}

Result<std::string> read_file(Path const& path) { return read_all(UniqueFd(::open(path.c_str(), read_flags)), "open"); }

Result<std::string> read_text_file(Path const& path) { return require_utf8(read_file(path)); }

Result<std::string> read_text_file_start(Path const& path, std::function<bool(std::string_view start)> const& enough)
{
    UniqueFd fd(::open(path.c_str(), read_flags));
    if (!fd)
        return last_os_error("open");
    std::string start;
    bool keeping = true;
    // Each piece begins with what the last one cut off of its final character.
    char piece[65536];
    std::size_t carried = 0;
    for (std::size_t offset = 0;;) {
        ssize_t n = read_at(fd.get(), piece + carried, sizeof piece - carried, offset);
        if (n < 0)
            return errno == ESPIPE ? fail("not a regular file") : last_os_error("pread");
        // As read_all tells them: only an empty or a full first read may come from something other than a file.
        if (offset == 0 && (n == 0 || static_cast<std::size_t>(n) == sizeof piece))
            TRY(regular_file_size(fd));
        if (n == 0)
            break;
        offset += static_cast<std::size_t>(n);
        // Counted as read, so that a file that grows while it is read is refused too.
        TRY(check_file_size(offset));
        std::string_view text(piece, carried + static_cast<std::size_t>(n));
        if (keeping) {
            start.append(text.substr(carried));
            keeping = !enough(start);
        }
        auto whole = without_cut_character(text);
        if (!is_valid_utf8(text.substr(0, whole)))
            return fail("stream did not contain valid UTF-8");
        carried = text.size() - whole;
        std::memmove(piece, piece + whole, carried);
    }
    if (carried > 0)
        return fail("stream did not contain valid UTF-8");
    return start;
}

Result<OpenedFile> read_file_keeping_open(Path const& path)
{
    UniqueFd file(::open(path.c_str(), read_flags));
    auto content = TRY(read_all(file, "open"));
    return OpenedFile { std::move(file), std::move(content) };
}

// Reads are positioned, so the file's offset needs no rewinding.
Result<std::string> read_again(UniqueFd const& file) { return read_all(file, "open"); }

Result<struct stat> status(UniqueFd const& file)
{
    struct stat st {};
    if (::fstat(file.get(), &st) != 0)
        return last_os_error("fstat");
    return st;
}

Result<struct stat> status_at(DirectoryReader const& folder, std::string const& relative)
{
    struct stat st {};
    if (::fstatat(folder.fd(), relative.c_str(), &st, 0) != 0)
        return last_os_error("fstatat");
    return st;
}

Result<struct stat> link_status_at(DirectoryReader const& folder, std::string const& relative)
{
    struct stat st {};
    if (::fstatat(folder.fd(), relative.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return last_os_error("fstatat");
    return st;
}

Result<std::string> read_text_file_at(DirectoryReader const& folder, std::string const& relative)
{
    return require_utf8(read_all(UniqueFd(::openat(folder.fd(), relative.c_str(), read_flags)), "openat"));
}

Result<UniqueFd> create_new_file_at(DirectoryReader const& folder, std::string const& name, mode_t mode)
{
    UniqueFd file(::openat(folder.fd(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!file)
        return last_os_error("openat");
    return file;
}

Result<void> rename_at(DirectoryReader const& folder, std::string const& from, std::string const& to)
{
    if (::renameat(folder.fd(), from.c_str(), folder.fd(), to.c_str()) != 0)
        return last_os_error("renameat");
    return {};
}

Result<void> remove_file_at(DirectoryReader const& folder, std::string const& name)
{
    if (::unlinkat(folder.fd(), name.c_str(), 0) != 0)
        return last_os_error("unlinkat");
    return {};
}

Result<void> lock_exclusive(DirectoryReader const& folder)
{
    while (::flock(folder.fd(), LOCK_EX) != 0) {
        if (errno != EINTR)
            return last_os_error("flock");
    }
    return {};
}

Result<void> sync(DirectoryReader const& folder)
{
    if (::fsync(folder.fd()) != 0)
        return last_os_error("fsync");
    return {};
}

Result<DirectoryReader> DirectoryReader::open(Path const& path)
{
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return last_os_error("opendir");
    return DirectoryReader(dir);
}

Result<DirectoryReader> DirectoryReader::open_at(DirectoryReader const& folder, std::string const& relative)
{
    UniqueFd fd(::openat(folder.fd(), relative.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd)
        return last_os_error("openat");
    DIR* dir = ::fdopendir(fd.get());
    if (!dir)
        return last_os_error("fdopendir");
    fd.release();
    return DirectoryReader(dir);
}

DirectoryReader::DirectoryReader(DirectoryReader&& other) noexcept
    : m_dir(std::exchange(other.m_dir, nullptr))
{
}

DirectoryReader::~DirectoryReader()
{
    if (m_dir)
        ::closedir(m_dir);
}

int DirectoryReader::fd() const { return ::dirfd(m_dir); }

std::optional<DirectoryEntry> DirectoryReader::next_entry()
{
    while (dirent* entry = ::readdir(m_dir)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        auto type = entry->d_type == DT_DIR ? EntryType::Directory
            : entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN ? EntryType::Unknown
                                                                     : EntryType::Other;
        return DirectoryEntry { std::string(name), type };
    }
    return std::nullopt;
}

std::optional<std::string> DirectoryReader::next()
{
    auto entry = next_entry();
    if (!entry)
        return std::nullopt;
    return std::move(entry->name);
}

}
