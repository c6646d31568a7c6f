#include "base/atomic_file.hpp"

#include "base/fs.hpp"
#include "base/open_file.hpp"

#include <algorithm>
#include <cerrno>
#include <fmt/format.h>
#include <optional>
#include <random>
#include <vector>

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

// Temporary names are the stem of their target and 16 random hexadecimal digits.
constexpr std::size_t temporary_digits = 16;

// "." and a prefix of the target's name, then ".tmp-". A short prefix keeps the temporary name within the system's
// length limit; the cut falls on a UTF-8 character boundary so that file managers can still show it.
std::string temporary_stem(std::string const& file_name)
{
    std::size_t cut = std::min<std::size_t>(file_name.size(), 64);
    while (cut > 0 && cut < file_name.size() && (static_cast<unsigned char>(file_name[cut]) & 0xC0) == 0x80)
        --cut;
    return "." + file_name.substr(0, cut) + ".tmp-";
}

std::string temporary_name(std::string const& stem)
{
    thread_local std::mt19937_64 random(std::random_device {}());
    return fmt::format("{}{:0{}x}", stem, random(), temporary_digits);
}

bool is_temporary_of(std::string_view name, std::string_view stem)
{
    if (name.size() != stem.size() + temporary_digits || !name.starts_with(stem))
        return false;
    return std::ranges::all_of(name.substr(stem.size()), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Temporary files of `stem` that killed saves left. The caller holds the folder's lock, which every replace holds
// from its temporary file's creation to its rename, so no running save can be using any of them. One that cannot be
// removed changes nothing for the save at hand.
void remove_leftovers(fs::DirectoryReader& folder, std::string const& stem)
{
    std::vector<std::string> leftovers;
    while (auto name = folder.next()) {
        if (!is_temporary_of(*name, stem))
            continue;
        if (auto st = fs::link_status_at(folder, *name); st && fs::is_regular_file(*st))
            leftovers.push_back(std::move(*name));
    }
    for (auto const& name : leftovers)
        fs::remove_file_at(folder, name);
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

}

Result<void> refuse_final_link(std::filesystem::path const& path)
{
    if (auto st = fs::link_status(path); st && S_ISLNK(st->st_mode))
        return fail(fmt::format("{} is a symbolic link; it is not written through", path.string()));
    return {};
}

namespace {

// The steps of both replaces. Every replace holds its folder's lock from creating its temporary file to the rename,
// across processes, so that the check of `unchanged_since` and the rename are one step for every writer of ours: of
// two writers holding the same snapshot, the second sees the first one's file. The lock is the folder itself, which
// leaves nothing on disk for it.
Result<bool> replace(std::filesystem::path const& path, std::string_view content, mode_t new_file_mode,
    FinalLink final_link, FileSnapshot const* unchanged_since)
{
    // A link planted after this check is itself replaced by the rename, so nothing outside is written either way.
    if (final_link == FinalLink::Refuse)
        TRY(refuse_final_link(path));
    Path target = final_link == FinalLink::Follow ? resolve_link(path) : path;
    Path folder_path = target.parent_path();
    if (folder_path.empty())
        folder_path = ".";
    auto folder = TRY(fs::DirectoryReader::open(folder_path));
    TRY(fs::lock_exclusive(folder));
    auto target_name = target.filename().string();
    auto stem = temporary_stem(target_name);
    remove_leftovers(folder, stem);

    std::optional<mode_t> keep_mode;
    if (auto st = fs::status_at(folder, target_name))
        keep_mode = st->st_mode & 07777;
    std::string temporary;
    UniqueFd file;
    for (int attempt = 0; !file; ++attempt) {
        temporary = temporary_name(stem);
        auto created = fs::create_new_file_at(folder, temporary, keep_mode ? 0600 : new_file_mode);
        if (created)
            file = std::move(*created);
        else if (created.error().os_code != EEXIST || attempt == 16)
            return std::unexpected(created.error());
    }
    auto filled = fill(std::move(file), content, keep_mode);
    if (filled && unchanged_since && !unchanged_since->unchanged()) {
        fs::remove_file_at(folder, temporary);
        return false;
    }
    if (filled)
        filled = fs::rename_at(folder, temporary, target_name);
    if (!filled) {
        fs::remove_file_at(folder, temporary);
        return std::unexpected(std::move(filled).error());
    }
    // Makes the rename itself survive a power cut; a folder that refuses fsync changes nothing for the caller.
    fs::sync(folder);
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
