/*
 * Linux has no dataless flag, so every path answers false.
 */
#include "base/dataless_flag.hpp"

namespace quillforge {

bool has_dataless_flag(std::string const&) { return false; }

}
