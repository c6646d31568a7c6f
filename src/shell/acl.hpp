#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quillforge {

// One allowed built-in command ("plugin:window|show") for the windows whose labels match `window_pattern`
// (a glob), called from the application's own pages.
struct AclEntry {
    std::string_view command;
    std::string_view window_pattern;
};

// Deny unless granted. `table` is sorted by command name.
bool acl_allows(std::span<AclEntry const> table, std::string_view command, std::string_view window_label,
    bool from_own_page);

std::string acl_refusal(std::string_view command);

}
