#pragma once

#include <cstddef>
#include <string_view>

namespace quillforge {

// Whether the text's flow collections nest no deeper than the limit, judged before a YAML parser sees it.
bool flow_depth_within(std::string_view text, std::size_t limit);

}
