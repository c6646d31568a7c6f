#pragma once

#include "base/error.hpp"
#include "library/records.hpp"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace quillforge {

// Something stands at the path (a file, a folder, or a link to either).
bool path_exists(std::filesystem::path const& path);

// Something stands at the path, a dangling link included: a free id never lands on a link.
bool entry_exists(std::filesystem::path const& path);

// Nothing at the path, or a dangling link, is no failure and changes nothing.
Result<void> remove_if_present(std::filesystem::path const& path);

// Library files are replaced whole; new ones get octal 666 reduced by the umask. A text larger than the library
// reads is refused with read_file's text for such a file, so that no save makes a file that would not open. A link
// to a file is refused with an error naming it, so a library from elsewhere cannot make a save write outside it.
// Every library save goes through here or through write_library_file_if_version, which refuses links itself, so
// that none can leave out the link refusal, which replace_file does not make by default.
Result<void> write_library_file(std::filesystem::path const& path, std::string_view text);

// The version of a library file that the page keeps while it edits it: a digest of the file's bytes, so equal bytes
// are the same version however they came about (a sync service rewriting a file unchanged asks nothing).
std::string file_version(std::string_view bytes);

// write_library_file for an edited file: it writes only while the file still holds the bytes of `expected_version`,
// up to the rename, and `compose` makes the new text from those bytes. A file that is gone is the failure's text;
// nothing is created in its place.
Result<SaveOutcome> write_library_file_if_version(std::filesystem::path const& path, std::string_view expected_version,
    std::function<std::string(std::string_view stored)> const& compose);

struct FreeId {
    std::string id;
    std::string path;
};

// Tries `base`, then base-1, base-2 … and takes the first candidate that `is_taken` does not claim. `make_path`
// turns a candidate into its path, and its refusal ends the search.
template<typename MakePath, typename IsTaken>
Result<FreeId> find_free_id(std::string const& base, MakePath make_path, IsTaken is_taken)
{
    std::string candidate = base;
    for (unsigned long long counter = 1;; ++counter) {
        std::string path = TRY(make_path(candidate));
        if (!is_taken(path))
            return FreeId { std::move(candidate), std::move(path) };
        candidate = base + "-" + std::to_string(counter);
    }
}

}
