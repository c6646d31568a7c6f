/*
 * Checks the access table for the main window against the commands the shell's components serve.
 * The table must be sorted, free of duplicates and bound to the "main" window. It must grant the
 * commands the page calls and deny some it does not. It must name exactly the commands the
 * registered components serve, apart from a listed set of rule-only exceptions. served_commands
 * builds the components only to read their command rows.
 */
#include "lib/access_rules.hpp"
#include "shell/components/app_component.hpp"
#include "shell/components/deep_link_component.hpp"
#include "shell/components/dialog_component.hpp"
#include "shell/components/event_component.hpp"
#include "shell/components/opener_component.hpp"
#include "shell/components/process_component.hpp"
#include "shell/components/single_instance_component.hpp"
#include "shell/components/window_component.hpp"
#include "shell/updater/updater_component.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace quillforge {
namespace {

TEST(MainWindowAccessRules, HoldTheResolvedCommandsSortedAndOnce)
{
    auto table = main_window_access_rules();
    EXPECT_EQ(table.size(), 107u);
    // Sorted by command, so adjacent_find on the same key finding nothing proves each command
    // appears once.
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
    // A window labelled other than "main" is refused even a command the main window may use.
    EXPECT_FALSE(acl_allows(table, "plugin:app|version", "second", true));
}

// The full names of the commands that the components the application registers serve.
std::set<std::string> served_commands()
{
    // The components are built with empty or null arguments, since only their names and command
    // rows are read.
    std::vector<std::unique_ptr<Component>> components;
    components.push_back(std::make_unique<AppComponent>());
    components.push_back(std::make_unique<EventComponent>());
    components.push_back(std::make_unique<WindowComponent>());
    components.push_back(std::make_unique<SingleInstanceComponent>(nullptr, nullptr));
    components.push_back(std::make_unique<DialogComponent>());
    components.push_back(std::make_unique<OpenerComponent>(opener_url_scope()));
    components.push_back(std::make_unique<DeepLinkComponent>(std::vector<std::string> {}));
    components.push_back(std::make_unique<UpdaterComponent>());
    components.push_back(std::make_unique<ProcessComponent>());
    std::set<std::string> served;
    for (auto const& component : components) {
        for (auto const& row : component->commands())
            served.insert(fmt::format("plugin:{}|{}", component->name(), row.name));
    }
    return served;
}

TEST(MainWindowAccessRules, NameTheCommandsTheComponentsServe)
{
    // The granted default sets hold these too, though no component of this build serves them (the shell has no
    // such component, or its component lacks the command): their calls answer "not supported on this platform".
    std::set<std::string> const absent_components { "image", "menu", "path", "resources", "tray", "webview" };
    std::set<std::string> const unserved { "plugin:app|register_listener", "plugin:app|remove_listener",
        "plugin:deep-link|get_current", "plugin:dialog|open", "plugin:dialog|save", "plugin:opener|reveal_item_in_dir",
        "plugin:updater|download", "plugin:updater|install", "plugin:window|activity_name",
        "plugin:window|available_monitors", "plugin:window|current_monitor", "plugin:window|cursor_position",
        "plugin:window|get_all_windows", "plugin:window|monitor_from_point", "plugin:window|primary_monitor",
        "plugin:window|scene_identifier" };
    auto const served = served_commands();
    std::set<std::string> named;
    for (auto const& entry : main_window_access_rules()) {
        std::string command(entry.command);
        named.insert(command);
        // Skips the 7 characters of "plugin:" and takes the text up to '|':
        // "plugin:deep-link|get_current" gives "deep-link".
        auto component = command.substr(7, command.find('|') - 7);
        // An exception must stay unserved; once a component serves it, the exception has to be
        // removed from the lists above.
        if (absent_components.contains(component) || unserved.contains(command))
            EXPECT_FALSE(served.contains(command)) << command << " is served; its rule is no longer an exception";
        else
            EXPECT_TRUE(served.contains(command)) << command << " is named by a rule but served by no component";
    }
    // The reverse direction: a served command with no rule would be unreachable from the page.
    for (auto const& command : served)
        EXPECT_TRUE(named.contains(command)) << command << " is served but named by no rule";
    // Keeps the exception list from naming commands that no rule mentions any more.
    for (auto const& command : unserved)
        EXPECT_TRUE(named.contains(command)) << command << " is named by no rule";
}

}
}
