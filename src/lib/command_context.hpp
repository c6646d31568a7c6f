#pragma once

#include <filesystem>
#include <functional>

namespace quillforge {

class DeepLinkState;

// What command bodies reach beyond their arguments; built once at start-up, outlives every call.
struct CommandContext {
    std::filesystem::path settings_file;
    std::function<void(std::function<void()>)> spawn;
    DeepLinkState* deep_link_state = nullptr;
};

}
