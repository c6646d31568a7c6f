#pragma once

#include "shell/assets.hpp"

#include <webkit2/webkit2.h>

namespace quillforge {

// Serves `table` (which must outlive `context`) under our page scheme, registered as secure and local.
void register_asset_scheme(WebKitWebContext* context, AssetTable const& table);

}
