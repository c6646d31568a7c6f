#include "library/icloud_walk.hpp"

#include "base/dataless_flag.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace quillforge {

namespace {

constexpr std::string_view placeholder_suffix = ".icloud";

std::string join(std::string const& folder, std::string_view name)
{
    std::string path = folder;
    if (!path.empty() && path.back() != '/')
        path.push_back('/');
    path.append(name);
    return path;
}

bool is_folder(int dir_fd, dirent const& entry, bool& known)
{
    known = true;
    if (entry.d_type != DT_UNKNOWN)
        return entry.d_type == DT_DIR;
    struct stat st;
    if (::fstatat(dir_fd, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        known = false;
        return false;
    }
    return S_ISDIR(st.st_mode);
}

void walk_open_folder(int dir_fd, std::string const& folder, std::uint32_t& budget,
    std::function<void(std::string)> const& on_item)
{
    DIR* listing = ::fdopendir(dir_fd);
    if (!listing) {
        ::close(dir_fd);
        return;
    }
    while (dirent* entry = ::readdir(listing)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        if (budget == 0)
            break;
        --budget;

        if (name.size() >= placeholder_suffix.size() && name.ends_with(placeholder_suffix)) {
            auto stem = name.substr(0, name.size() - placeholder_suffix.size());
            if (stem.starts_with('.'))
                stem.remove_prefix(1);
            on_item(join(folder, stem));
            continue;
        }

        bool known = false;
        bool folder_entry = is_folder(::dirfd(listing), *entry, known);
        if (!known)
            continue;
        if (folder_entry) {
            int child = ::openat(::dirfd(listing), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0)
                walk_open_folder(child, join(folder, name), budget, on_item);
            continue;
        }
        // Only macOS has the flag; elsewhere a plain file is never pending, so no status query is spent on it.
        if constexpr (dataless_flag_supported) {
            auto path = join(folder, name);
            if (has_dataless_flag(path))
                on_item(std::move(path));
        }
    }
    ::closedir(listing);
}

}

void walk_icloud_pending(std::string const& folder, std::uint32_t& budget,
    std::function<void(std::string path)> const& on_item)
{
    if (budget == 0)
        return;
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    walk_open_folder(fd, folder, budget, on_item);
}

}
