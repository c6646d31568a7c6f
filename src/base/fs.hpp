#pragma once

#include "base/error.hpp"
#include "base/unique_fd.hpp"

#include <dirent.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

// Thin wrappers of the file-system calls the back end makes; every failure names its call and carries the
// "… (os error N)" text.
namespace quillforge::fs {

using Path = std::filesystem::path;

// stat(2): follows symbolic links.
Result<struct stat> status(Path const& path);
// lstat(2): describes a symbolic link itself.
Result<struct stat> link_status(Path const& path);

// realpath(3): the absolute path with every link resolved.
Result<Path> real_path(Path const& path);

bool is_directory(struct stat const& st);
bool is_regular_file(struct stat const& st);

// mkdir(2), with `mode` reduced by the umask, for the folder and every missing folder above it; an existing
// folder is fine.
Result<void> create_directories(Path const& path, mode_t mode = 0777);

Result<void> rename(Path const& from, Path const& to);
Result<void> remove_file(Path const& path);

// Removes a file, a link or a folder with everything inside it; links are removed, never followed.
Result<void> remove_tree(Path const& path);

// Files larger than this are refused whole; a build setting.
inline constexpr std::size_t max_file_size = QF_MAX_FILE_SIZE;
// The refusal of a file larger than max_file_size: what reading one answers, and what a writer answers that would
// make one, so that nothing is written that could not be read again.
Result<void> check_file_size(std::size_t size);

// The whole content of a regular file of at most max_file_size bytes, as bytes. Never blocks on a FIFO or device:
// those are refused like folders.
Result<std::string> read_file(Path const& path);
// The whole content of a file that must be UTF-8; otherwise "stream did not contain valid UTF-8".
Result<std::string> read_text_file(Path const& path);

// read_text_file for a reader that needs only the start of a text. The file is read a piece at a time and
// `enough` is asked after each piece whether the text read so far suffices; the rest is then only checked to be
// UTF-8, in a buffer of fixed size, and not kept. The same limits and refusals as read_text_file.
Result<std::string> read_text_file_start(Path const& path, std::function<bool(std::string_view start)> const& enough);

// read_file that hands the open descriptor back too, so that the caller can look at the same file again later.
struct OpenedFile {
    UniqueFd file;
    std::string content;
};
Result<OpenedFile> read_file_keeping_open(Path const& path);
// The whole content of an open file once more, from its start, with read_file's limits.
Result<std::string> read_again(UniqueFd const& file);
// fstat(2).
Result<struct stat> status(UniqueFd const& file);

// Entries of one folder, "." and ".." left out, in the order the system returns them.
class DirectoryReader;

// fstatat(2) relative to an open folder, following links: no walk of the folder's own path for each entry.
Result<struct stat> status_at(DirectoryReader const& folder, std::string const& relative);
// The same without following a final link.
Result<struct stat> link_status_at(DirectoryReader const& folder, std::string const& relative);
// read_text_file for a path relative to an open folder.
Result<std::string> read_text_file_at(DirectoryReader const& folder, std::string const& relative);

// The calls of a replace, relative to the open folder it locked, so that all of them act on that one folder even
// when its path comes to name another. A name that exists already, a link included, is refused with EEXIST.
Result<UniqueFd> create_new_file_at(DirectoryReader const& folder, std::string const& name, mode_t mode);
Result<void> rename_at(DirectoryReader const& folder, std::string const& from, std::string const& to);
Result<void> remove_file_at(DirectoryReader const& folder, std::string const& name);
// flock(2) LOCK_EX on the folder: waits until no other open folder of the same inode holds it; it goes with the
// reader.
Result<void> lock_exclusive(DirectoryReader const& folder);
// fsync(2) of the folder, which makes a rename inside it last.
Result<void> sync(DirectoryReader const& folder);

// What the listing tells of an entry without a status query; links and unknown types need one.
enum class EntryType { Directory, Unknown, Other };

struct DirectoryEntry {
    std::string name;
    EntryType type;
};

class DirectoryReader {
public:
    static Result<DirectoryReader> open(Path const& path);
    // A folder inside an open one; a link in its place is refused, never followed.
    static Result<DirectoryReader> open_at(DirectoryReader const& folder, std::string const& relative);

    DirectoryReader(DirectoryReader&& other) noexcept;
    DirectoryReader& operator=(DirectoryReader&&) = delete;
    ~DirectoryReader();

    // The next entry's on-disk name; none at the end or when the system cannot read further.
    std::optional<std::string> next();
    std::optional<DirectoryEntry> next_entry();

    int fd() const;

private:
    explicit DirectoryReader(DIR* dir)
        : m_dir(dir)
    {
    }

    DIR* m_dir;
};

}
