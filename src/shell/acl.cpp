/*
 * Decides whether a page may call a built-in command: only calls from the application's own pages
 * are considered, and then any entry for the command whose window glob matches the label grants
 * it.
 */
#include "shell/acl.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <fnmatch.h>

namespace quillforge {

bool acl_allows(std::span<AclEntry const> table, std::string_view command, std::string_view window_label,
    bool from_own_page)
{
    if (!from_own_page)
        return false;
    // equal_range needs the table sorted by command; a command with several entries yields all of
    // them, and each pattern is tried.
    auto [first, last] = std::ranges::equal_range(table, command, {}, &AclEntry::command);
    std::string label(window_label);
    return std::any_of(first, last, [&](AclEntry const& entry) {
        return fnmatch(std::string(entry.window_pattern).c_str(), label.c_str(), 0) == 0;
    });
}

std::string acl_refusal(std::string_view command) { return fmt::format("Command {} not allowed by ACL", command); }

}
