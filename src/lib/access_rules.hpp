#pragma once

#include "shell/acl.hpp"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillforge {

// The grant of window "main" (the components' default permission sets and three single window permissions),
// resolved for this platform: every allowed built-in command, sorted by name.
std::span<AclEntry const> main_window_access_rules();

// The URLs the page may hand to the system opener (globs).
std::vector<std::string> opener_url_scope();

}
