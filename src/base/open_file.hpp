#pragma once

#include "base/error.hpp"
#include "base/unique_fd.hpp"

#include <cstddef>
#include <filesystem>
#include <span>
#include <string_view>
#include <sys/types.h>

// Wrappers of the calls on one open file; every failure names its call and carries the "… (os error N)" text.
namespace quillforge::fs {

// open(2) of a file that must not exist yet, for writing; a link in its place counts as existing (EEXIST).
Result<UniqueFd> create_new_file(std::filesystem::path const& path, mode_t mode);
// open(2) for reading, blocking like any plain open.
Result<UniqueFd> open_for_reading(std::filesystem::path const& path);

// read(2) once, again after a signal; 0 at the end of the file.
Result<std::size_t> read_some(UniqueFd const& file, std::span<char> buffer);
// write(2) until all of `content` is written.
Result<void> write_all(UniqueFd const& file, std::string_view content);
Result<void> change_mode(UniqueFd const& file, mode_t mode);
Result<void> sync(UniqueFd const& file);
// close(2), whose failure can be the first report of a lost write.
Result<void> close(UniqueFd file);

}
