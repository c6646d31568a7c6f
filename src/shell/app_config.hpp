#pragma once

#include "base/json.hpp"
#include "base/semver.hpp"
#include "shell/acl.hpp"
#include "shell/assets.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quillforge {

struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;
};

// One window the shell creates as soon as its event loop is ready. Sizes are logical points.
struct WindowConfig {
    std::string label;
    std::string page;
    std::string title;
    double width = 800;
    double height = 600;
    double min_width = 0;
    double min_height = 0;
    Color background;
    bool resizable = true;
    bool decorated = true;
    bool visible = true;
    bool focused = true;
};

struct PackageInfo {
    std::string name;
    SemVer version;
    std::string authors;
    std::string description;
    std::string short_name;
};

// Raw RGBA pixels, 4 bytes each, rows top to bottom.
struct WindowIcon {
    unsigned width = 0;
    unsigned height = 0;
    std::span<std::uint8_t const> rgba;
};

// Everything the shell needs to know about the application; fixed when the program is built.
struct AppConfig {
    std::string product_name;
    std::string identifier;
    std::vector<WindowConfig> windows;
    // One JSON object per component, keyed by the component's registered name.
    Json component_settings = Json::object();
    WindowIcon default_icon;
    std::span<AclEntry const> access_rules;
    AssetTable assets;
};

struct AppContext {
    AppConfig config;
    PackageInfo package;
};

}
