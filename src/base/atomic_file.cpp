#include "base/atomic_file.hpp"

#include "base/fs.hpp"
#include "base/open_file.hpp"

#include <cerrno>
#include <fmt/format.h>
#include <optional>
#include <random>

namespace quillforge {

namespace {

using Path = std::filesystem::path;

// Writing through a link keeps the user's link in place; a dangling one is replaced by the file itself.
Path resolve_link(Path const& path)
{
    auto st = fs::link_status(path);
    if (!st || !S_ISLNK(st->st_mode))
        return path;
    return fs::real_path(path).value_or(path);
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

// Fills and closes the new file; every failure is reported with the first error met.
Result<void> fill(UniqueFd file, std::string_view content, std::optional<mode_t> keep_mode)
{
    Result<void> result;
    if (keep_mode)
        result = fs::change_mode(file, *keep_mode);
    if (result)
        result = fs::write_all(file, content);
    if (result)
        result = fs::sync(file);
    if (auto closed = fs::close(std::move(file)); !closed && result)
        result = closed;
    return result;
}

// Makes the rename itself survive a power cut; a folder that refuses fsync changes nothing for the caller.
void sync_folder(Path const& folder)
{
    if (auto dir = fs::open_directory(folder))
        fs::sync(*dir);
}

}

Result<void> refuse_final_link(std::filesystem::path const& path)
{
    if (auto st = fs::link_status(path); st && S_ISLNK(st->st_mode))
        return fail(fmt::format("{} is a symbolic link; it is not written through", path.string()));
    return {};
}

namespace {

// The steps of both replaces. With `unchanged_since`, its check is the last thing before the rename, so that another
// writer can slip in only between that check and the rename itself.
Result<bool> replace(std::filesystem::path const& path, std::string_view content, mode_t new_file_mode,
    FinalLink final_link, FileSnapshot const* unchanged_since)
{
    // A link planted after this check is itself replaced by the rename, so nothing outside is written either way.
    if (final_link == FinalLink::Refuse)
        TRY(refuse_final_link(path));
    Path target = final_link == FinalLink::Follow ? resolve_link(path) : path;
    std::optional<mode_t> keep_mode;
    if (auto st = fs::status(target))
        keep_mode = st->st_mode & 07777;
    Path folder = target.parent_path();
    if (folder.empty())
        folder = ".";

    Path temporary;
    UniqueFd file;
    for (int attempt = 0; !file; ++attempt) {
        temporary = folder / temporary_name(target.filename().string());
        auto created = fs::create_new_file(temporary, keep_mode ? 0600 : new_file_mode);
        if (created)
            file = std::move(*created);
        else if (created.error().os_code != EEXIST || attempt == 16)
            return std::unexpected(created.error());
    }
    auto filled = fill(std::move(file), content, keep_mode);
    if (filled && unchanged_since && !unchanged_since->unchanged()) {
        fs::remove_file(temporary);
        return false;
    }
    if (filled)
        filled = fs::rename(temporary, target);
    if (!filled) {
        fs::remove_file(temporary);
        return std::unexpected(std::move(filled).error());
    }
    sync_folder(folder);
    return true;
}

}

Result<void> replace_file(
    std::filesystem::path const& path, std::string_view content, mode_t new_file_mode, FinalLink final_link)
{
    TRY(replace(path, content, new_file_mode, final_link, nullptr));
    return {};
}

Result<bool> replace_file_if_unchanged(FileSnapshot const& snapshot, std::string_view content, FinalLink final_link)
{
    return replace(snapshot.path(), content, 0666, final_link, &snapshot);
}

}
