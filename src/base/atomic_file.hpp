#pragma once

#include "base/error.hpp"

#include <filesystem>
#include <string_view>
#include <sys/types.h>

namespace quillforge {

// Replaces the whole content of `path` so that a crash leaves either the old or the new content, never a mix:
// the text goes to a temporary file beside it (named with a leading "." and never ending in ".md", so no listing
// shows it), is flushed to disk and renamed over the target. An existing file keeps its permission bits; a new one
// gets `new_file_mode` reduced by the umask. A symbolic link is written through, so the link stays a link.
Result<void> replace_file(std::filesystem::path const& path, std::string_view content, mode_t new_file_mode = 0666);

}
