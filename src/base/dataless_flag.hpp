#pragma once

#include <string>

namespace quillforge {

// Whether this platform marks files whose content is not on the machine (macOS's SF_DATALESS file flag).
#ifdef __APPLE__
inline constexpr bool dataless_flag_supported = true;
#else
inline constexpr bool dataless_flag_supported = false;
#endif

// True when `path` (not followed if it is a link) carries the dataless flag; false on any failure.
bool has_dataless_flag(std::string const& path);

}
