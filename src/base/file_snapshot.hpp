#pragma once

#include "base/error.hpp"
#include "base/unique_fd.hpp"

#include <filesystem>
#include <string>

namespace quillforge {

// A file as one open descriptor read it. The descriptor stays open, so that a later check looks at the very file
// that was read, not at whatever the path names by then.
class FileSnapshot {
public:
    static Result<FileSnapshot> take(std::filesystem::path path);

    std::filesystem::path const& path() const { return m_path; }
    std::string const& content() const { return m_content; }

    // The path still names the file that was read, and that file still holds what was read. Content is compared,
    // not times: a write inside one clock tick leaves the modification time as it was.
    bool unchanged() const;

private:
    FileSnapshot(std::filesystem::path path, UniqueFd file, std::string content)
        : m_path(std::move(path))
        , m_file(std::move(file))
        , m_content(std::move(content))
    {
    }

    std::filesystem::path m_path;
    UniqueFd m_file;
    std::string m_content;
};

}
