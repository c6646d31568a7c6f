/*
 * Reports whether a folder lies in iCloud Drive and how many of its items are not downloaded, and
 * asks for those items to be downloaded. Both uses walk the folder with walk_icloud_pending, each
 * with a fresh budget of icloud_scan_budget. The downloader collects every pending path first and
 * only then runs the tool once per path, falling back to reading one byte.
 */
#include "library/icloud_status.hpp"

#include "base/open_file.hpp"
#include "library/icloud_walk.hpp"

#include <vector>

namespace quillforge {

namespace {

bool in_icloud_drive(std::string const& folder)
{
    // The folder is judged by its path text alone, with no file-system query.
    return folder.find("/Mobile Documents/") != std::string::npos
        || folder.find("com~apple~CloudDocs") != std::string::npos;
}

// Reading one byte makes the file provider fetch the content when the tool cannot be used.
void read_one_byte(std::string const& path)
{
    if (auto file = fs::open_for_reading(path)) {
        char byte;
        fs::read_some(*file, { &byte, 1 });
    }
}

}

ICloudStatus icloud_status_of(std::optional<std::string> const& folder)
{
    if (!folder)
        return {};
    bool marked = in_icloud_drive(*folder);
    std::uint32_t budget = icloud_scan_budget;
    std::uint32_t count = 0;
    walk_icloud_pending(*folder, budget, [&count](std::string) { ++count; });
    // A folder whose path does not look like iCloud Drive still counts as in it when the walk
    // finds pending items under it.
    return { .in_icloud = marked || count > 0, .syncing = count > 0, .pending_items = count };
}

std::uint32_t ICloudDownloader::download_pending(std::optional<std::string> const& folder) const
{
    if (!folder)
        return 0;
    // The walk ends before the first download starts, so no download runs while the listing is
    // still being read.
    std::vector<std::string> found;
    std::uint32_t budget = icloud_scan_budget;
    walk_icloud_pending(*folder, budget, [&found](std::string path) { found.push_back(std::move(path)); });
    for (auto const& path : found)
        download(path);
    return static_cast<std::uint32_t>(found.size());
}

void ICloudDownloader::download(std::string const& path) const
{
    // The path is one argument of its own; no shell sees it.
    if (!m_run(m_tool_path, { m_tool_path, "download", path }))
        read_one_byte(path);
}

}
