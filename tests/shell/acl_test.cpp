/*
 * Checks acl_allows against a small table. A command passes only if an entry names it exactly, the
 * entry's window pattern matches the calling window, and the call comes from the app's own page.
 * The refusal text is pinned as well.
 */
#include "shell/acl.hpp"

#include <gtest/gtest.h>

namespace quillforge {
namespace {

// The "tool-*" entry is the one that admits window tool-1 below.
constexpr AclEntry table[] = {
    { "plugin:app|version", "main" },
    { "plugin:window|show", "main" },
    { "plugin:window|show", "tool-*" },
};

TEST(Acl, AllowsOnlyGrantedCommandsForMatchingWindowsOfOurOwnPages)
{
    struct Case {
        char const* command;
        char const* window;
        bool own_page;
        bool allowed;
    };
    Case const cases[] = {
        { "plugin:app|version", "main", true, true },
        { "plugin:window|show", "tool-1", true, true },
        { "plugin:window|close", "main", true, false },
        { "plugin:dialog|confirm", "main", true, false },
        { "plugin:app|version", "second", true, false },
        { "plugin:app|version", "main", false, false },
        { "plugin:app|versio", "main", true, false },
    };
    for (auto const& c : cases)
        EXPECT_EQ(acl_allows(table, c.command, c.window, c.own_page), c.allowed) << c.command << " from " << c.window;
}

TEST(Acl, RefusalNamesTheFullCommand)
{
    EXPECT_EQ(acl_refusal("plugin:dialog|confirm"), "Command plugin:dialog|confirm not allowed by ACL");
}

}
}
