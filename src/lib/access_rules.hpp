#pragma once

#include "shell/acl.hpp"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillforge {

// One permission (or permission set) granted to window "main".
struct AclGrant {
    std::string_view component;
    std::string_view permission;
};

std::span<AclGrant const> main_window_grant();

// The grant resolved for this platform: every allowed built-in command, sorted by name.
std::span<AclEntry const> main_window_access_rules();

// The URLs the page may hand to the system opener (globs).
std::vector<std::string> opener_url_scope();

}
