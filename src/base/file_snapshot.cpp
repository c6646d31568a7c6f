/*
 * Reads a file through a descriptor kept open and later checks that its path still names that
 * file, with the same content.
 */
#include "base/file_snapshot.hpp"

#include "base/fs.hpp"

namespace quillforge {

Result<FileSnapshot> FileSnapshot::take(std::filesystem::path path)
{
    auto opened = TRY(fs::read_file_keeping_open(path));
    return FileSnapshot(std::move(path), std::move(opened.file), std::move(opened.content));
}

bool FileSnapshot::unchanged() const
{
    auto open = fs::status(m_file);
    auto named = fs::status(m_path);
    // Matching device and inode means the path still names the opened file.
    if (!open || !named || open->st_dev != named->st_dev || open->st_ino != named->st_ino)
        return false;
    auto again = fs::read_again(m_file);
    return again && *again == m_content;
}

}
