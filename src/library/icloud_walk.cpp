/*
 * Finds items under a folder whose content is still in the cloud. Child folders are opened
 * relative to their parent's open DirectoryReader, and the path strings are built only to be
 * handed to on_item. One budget, passed by reference through every level, caps the total number of
 * entries examined.
 */
#include "library/icloud_walk.hpp"

#include "base/dataless_flag.hpp"
#include "base/fs.hpp"

#include <string_view>

namespace quillforge {

namespace {

constexpr std::string_view placeholder_suffix = ".icloud";

// Adds a slash only when one is missing, so "a" and "a/" both give "a/name".
std::string join(std::string const& folder, std::string_view name)
{
    std::string path = folder;
    if (!path.empty() && path.back() != '/')
        path.push_back('/');
    path.append(name);
    return path;
}

// Links count as files, never as folders; an entry that cannot be examined is none of them.
std::optional<bool> is_folder(fs::DirectoryReader const& listing, fs::DirectoryEntry const& entry)
{
    // The listing's own type is used when it gives one; only an unknown type costs a status query,
    // which does not follow links.
    if (entry.type != fs::EntryType::Unknown)
        return entry.type == fs::EntryType::Directory;
    auto st = fs::link_status_at(listing, entry.name);
    if (!st)
        return std::nullopt;
    return fs::is_directory(*st);
}

void walk_open_folder(fs::DirectoryReader& listing, std::string const& folder, std::uint32_t& budget,
    std::function<void(std::string)> const& on_item)
{
    while (auto entry = listing.next_entry()) {
        std::string_view name = entry->name;
        // The budget is checked after the entry is taken. Once it reaches zero, this level stops,
        // and every enclosing level stops at its next entry because it sees the same zero.
        if (budget == 0)
            break;
        --budget;

        if (name.size() >= placeholder_suffix.size() && name.ends_with(placeholder_suffix)) {
            // Example: ".report.txt.icloud" gives the stem "report.txt", so the path names the
            // file as it will be once downloaded.
            auto stem = name.substr(0, name.size() - placeholder_suffix.size());
            if (stem.starts_with('.'))
                stem.remove_prefix(1);
            on_item(join(folder, stem));
            continue;
        }

        auto folder_entry = is_folder(listing, *entry);
        if (!folder_entry)
            continue;
        if (*folder_entry) {
            // A folder that cannot be opened is skipped, along with everything in it.
            if (auto child = fs::DirectoryReader::open_at(listing, entry->name))
                walk_open_folder(*child, join(folder, name), budget, on_item);
            continue;
        }
        // Only macOS has the flag; elsewhere a plain file is never pending, so no status query is spent on it.
        if constexpr (dataless_flag_supported) {
            auto path = join(folder, name);
            if (has_dataless_flag(path))
                on_item(std::move(path));
        }
    }
}

}

void walk_icloud_pending(std::string const& folder, std::uint32_t& budget,
    std::function<void(std::string path)> const& on_item)
{
    if (budget == 0)
        return;
    if (auto listing = fs::DirectoryReader::open(folder))
        walk_open_folder(*listing, folder, budget, on_item);
}

}
