#pragma once

#include "base/error.hpp"
#include "library/library_listing.hpp"
#include "library/root_folder.hpp"
#include "library/settings.hpp"

#include <functional>
#include <string>

namespace quillforge {

class DeepLinkState;

// What command bodies reach beyond their arguments; built once at start-up, outlives every call.
struct CommandContext {
    // Where "settings.json" lives, or the error that saving reports when no home folder can be found.
    SettingsLocation settings_file;
    std::function<void(std::function<void()>)> spawn;
    // The listings read a library's files on up to this many runtime tasks besides their own.
    unsigned read_helpers = 0;
    DeepLinkState* deep_link_state = nullptr;
    // The system opener: a path with its default application (a folder in the file manager), a URL with its handler.
    std::function<Result<void>(std::string const& path)> open_path;
    std::function<Result<void>(std::string const& url)> open_url;
    // The platform's folder picker; select_root_folder waits on a worker thread for its answer.
    FolderPicker pick_folder;

    ReadPool read_pool() const { return { spawn, read_helpers }; }
};

}
