#pragma once

#include <string>
#include <string_view>

namespace quillforge {

// A display name made into a folder or file id: < > : " / \ | ? * and U+0000..U+001F removed, each run of
// White_Space made one "-", lower-cased with the full mapping, cut to 100 scalar values. No trimming; the result
// may be empty, or hold dots that validate_path refuses.
std::string sanitize_name(std::string_view name);

}
