#pragma once

#include "base/error.hpp"
#include "base/file_snapshot.hpp"

#include <filesystem>
#include <string_view>
#include <sys/types.h>

namespace quillforge {

// Replaces the whole content of `path` so that a crash leaves either the old or the new content, never a mix:
// the text goes to a temporary file beside it (named with a leading "." and never ending in ".md", so no listing
// shows it), is flushed to disk and renamed over the target. An existing file keeps its permission bits; a new one
// gets `new_file_mode` reduced by the umask.
//
// What a symbolic link as the final component means is the caller's choice: a file the user keeps in a dotfiles
// folder is written through (the link stays a link), while a file inside a library that came from elsewhere must
// never reach outside it, so there a link is refused and nothing changes.
enum class FinalLink { Follow, Refuse };
Result<void> replace_file(std::filesystem::path const& path, std::string_view content, mode_t new_file_mode = 0666,
    FinalLink final_link = FinalLink::Follow);

// replace_file for a file its caller has read: the rename happens only while the file is still what `snapshot`
// read, checked right before it. Answers false, with nothing changed, when another writer came first.
Result<bool> replace_file_if_unchanged(FileSnapshot const& snapshot, std::string_view content,
    FinalLink final_link = FinalLink::Follow);

// The refusal `replace_file` gives for a link with FinalLink::Refuse, for callers that must check before they act.
Result<void> refuse_final_link(std::filesystem::path const& path);

}
