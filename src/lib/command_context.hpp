#pragma once

#include "base/error.hpp"

#include <filesystem>
#include <functional>
#include <string>

namespace quillforge {

class DeepLinkState;

// What command bodies reach beyond their arguments; built once at start-up, outlives every call.
struct CommandContext {
    std::filesystem::path settings_file;
    std::function<void(std::function<void()>)> spawn;
    DeepLinkState* deep_link_state = nullptr;
    // The system opener: a path with its default application (a folder in the file manager), a URL with its handler.
    std::function<Result<void>(std::string const& path)> open_path;
    std::function<Result<void>(std::string const& url)> open_url;
};

}
