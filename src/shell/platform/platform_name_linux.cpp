/*
 * The Linux build's platform name, the fixed text "linux".
 */
#include "shell/platform/platform_name.hpp"

namespace quillforge {

std::string_view platform_name() { return "linux"; }

}
