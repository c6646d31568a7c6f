#pragma once

#include <cstddef>

namespace quillforge {

// The deepest nesting of lists and maps that any reader here accepts: the front matter's YAML and the page's
// messages share it. A message always wraps the values it carries at least one level deeper than the front matter
// that stores them, so whatever a save accepts also reads back.
inline constexpr std::size_t max_nesting_depth = 128;

}
