#pragma once

#include "shell/app_config.hpp"

// Generated at build time from the built page and the icon (tools/embed_assets).
namespace quillforge {

AssetTable embedded_assets();
WindowIcon embedded_window_icon();

}
