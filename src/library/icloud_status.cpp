#include "library/icloud_status.hpp"

#include "library/icloud_walk.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace quillforge {

namespace {

bool in_icloud_drive(std::string const& folder)
{
    return folder.find("/Mobile Documents/") != std::string::npos
        || folder.find("com~apple~CloudDocs") != std::string::npos;
}

// Reading one byte makes the file provider fetch the content when the tool cannot be used.
void read_one_byte(std::string const& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    char byte;
    [[maybe_unused]] auto ignored = ::read(fd, &byte, 1);
    ::close(fd);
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
    return { .in_icloud = marked || count > 0, .syncing = count > 0, .pending_items = count };
}

std::uint32_t ICloudDownloader::download_pending(std::optional<std::string> const& folder) const
{
    if (!folder)
        return 0;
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
    std::string tool = m_tool_path;
    std::string verb = "download";
    std::string target = path;
    std::vector<char*> argv { tool.data(), verb.data(), target.data(), nullptr };
    pid_t pid = 0;
    if (::posix_spawn(&pid, tool.c_str(), nullptr, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        pid_t waited;
        do
            waited = ::waitpid(pid, &status, 0);
        while (waited < 0 && errno == EINTR);
        if (waited == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            return;
    }
    read_one_byte(path);
}

}
