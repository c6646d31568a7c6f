#include "lib/access_rules.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace quillforge {
namespace {

TEST(MainWindowAccessRules, HoldTheResolvedCommandsSortedAndOnce)
{
    auto table = main_window_access_rules();
    EXPECT_EQ(table.size(), 107u);
    EXPECT_TRUE(std::ranges::is_sorted(table, {}, &AclEntry::command));
    EXPECT_EQ(std::ranges::adjacent_find(table, {}, &AclEntry::command), table.end());
    EXPECT_TRUE(std::ranges::all_of(table, [](AclEntry const& e) { return e.window_pattern == "main"; }));
}

TEST(MainWindowAccessRules, AllowWhatThePageUsesAndNothingElse)
{
    auto table = main_window_access_rules();
    for (auto const* command : { "plugin:app|version", "plugin:event|listen", "plugin:event|unlisten",
             "plugin:window|show", "plugin:window|set_focus", "plugin:window|start_dragging",
             "plugin:window|internal_toggle_maximize", "plugin:updater|check", "plugin:updater|download_and_install",
             "plugin:process|restart", "plugin:opener|open_url", "plugin:dialog|message" })
        EXPECT_TRUE(acl_allows(table, command, "main", true)) << command;
    for (auto const* command : { "plugin:dialog|confirm", "plugin:window|close", "plugin:window|set_size" })
        EXPECT_FALSE(acl_allows(table, command, "main", true)) << command;
    EXPECT_FALSE(acl_allows(table, "plugin:app|version", "second", true));
}

TEST(MainWindowAccessRules, ComeOnlyFromGrantedComponents)
{
    std::set<std::string> granted;
    for (auto const& grant : main_window_grant())
        granted.insert(grant.component.starts_with("core") ? "core" : std::string(grant.component));
    // The core set covers the shell's own areas; everything else must be a granted component by name.
    std::set<std::string> const core { "app", "event", "image", "menu", "path", "resources", "tray", "webview", "window" };
    for (auto const& entry : main_window_access_rules()) {
        auto component = std::string(entry.command.substr(7, entry.command.find('|') - 7));
        EXPECT_TRUE(core.contains(component) ? granted.contains("core") : granted.contains(component)) << entry.command;
    }
}

}
}
