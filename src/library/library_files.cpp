/*
 * Holds the file operations that library saves and removals go through. It has existence checks
 * with and without following links, and whole-file replacement that refuses a final link and
 * oversized text. It also has a compare-and-replace save keyed by a digest of the file's bytes.
 */
#include "library/library_files.hpp"

#include "base/atomic_file.hpp"
#include "base/content_digest.hpp"
#include "base/file_snapshot.hpp"
#include "base/fs.hpp"

namespace quillforge {

bool path_exists(std::filesystem::path const& path) { return fs::status(path).has_value(); }

bool entry_exists(std::filesystem::path const& path) { return fs::link_status(path).has_value(); }

Result<void> remove_if_present(std::filesystem::path const& path)
{
    if (!path_exists(path))
        return {};
    return fs::remove_tree(path);
}

Result<void> write_library_file(std::filesystem::path const& path, std::string_view text)
{
    TRY(fs::check_file_size(text.size()));
    return replace_file(path, text, 0666, FinalLink::Refuse);
}

std::string file_version(std::string_view bytes) { return content_digest(bytes); }

Result<SaveOutcome> write_library_file_if_version(std::filesystem::path const& path, std::string_view expected_version,
    std::function<std::string(std::string_view stored)> const& compose)
{
    // The link is refused before the snapshot, so no snapshot is taken through a final link.
    TRY(refuse_final_link(path));
    auto snapshot = TRY(FileSnapshot::take(path));
    auto stored_version = file_version(snapshot.content());
    // On a mismatch nothing is written and the answer carries the version found on disk.
    if (stored_version != expected_version)
        return SaveOutcome { false, std::move(stored_version) };
    auto text = compose(snapshot.content());
    TRY(fs::check_file_size(text.size()));
    // replace_file_if_unchanged answers false when the file no longer matches the snapshot. The
    // file is then read again, and that read fails if the file is gone.
    if (TRY(replace_file_if_unchanged(snapshot, text, FinalLink::Refuse)))
        return SaveOutcome { true, file_version(text) };
    // Another writer came between the first look and the rename: answer what it left.
    auto now = TRY(fs::read_file(path));
    return SaveOutcome { false, file_version(now) };
}

}
