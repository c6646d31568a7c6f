/*
 * Checks EventRegistry's bookkeeping and the script that delivers an event to a page. A window
 * that listens to the same event twice counts as one target, and native handlers are returned as
 * callables on lookup.
 */
#include "shell/events.hpp"

#include <gtest/gtest.h>

namespace quillforge {
namespace {

TEST(EventRegistry, TargetsEachListeningWindowOnceUntilUnlistened)
{
    EventRegistry events;
    auto first = events.listen_page("main", "menu:check-updates");
    events.listen_page("main", "menu:check-updates");
    events.listen_page("other", "deep-link:import-template");
    int native_calls = 0;
    auto native = events.listen_native("menu:check-updates", [&](Json const&) { ++native_calls; });

    EXPECT_EQ(events.page_targets("menu:check-updates"), std::vector<std::string> { "main" });
    EXPECT_EQ(events.page_targets("deep-link:import-template"), std::vector<std::string> { "other" });
    // Each handler is called with a null Json payload.
    for (auto const& handler : events.native_handlers("menu:check-updates"))
        handler(nullptr);
    EXPECT_EQ(native_calls, 1);

    // Dropping the first subscription leaves main listening through its second, so main is still
    // the only target. Dropping the native handler empties that event's list.
    events.unlisten(first);
    events.unlisten(native);
    EXPECT_EQ(events.page_targets("menu:check-updates"), std::vector<std::string> { "main" });
    EXPECT_TRUE(events.native_handlers("menu:check-updates").empty());
}

TEST(EventRegistry, HandsThePayloadToThePageAsJson)
{
    // The payload is written as a JSON string with its quotes escaped, and a null payload becomes
    // null.
    EXPECT_EQ(page_event_script("deep-link:import-template", "https://a.example/t?x=\"1\""),
        R"(window.__shell&&window.__shell.emit("deep-link:import-template","https://a.example/t?x=\"1\""))");
    EXPECT_EQ(page_event_script("menu:check-updates", nullptr), R"(window.__shell&&window.__shell.emit("menu:check-updates",null))");
}

}
}
