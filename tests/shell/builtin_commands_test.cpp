/*
 * Drives the built-in event, opener, process and window commands through App::handle_page_call
 * against a fake backend, and checks the answer each shape of argument gets. SetUp builds an app
 * with two windows, "main" and "other", and an access list that grants every command used here,
 * then runs it. Each call is expected to have answered by the time it returns, or it reads as "(no
 * answer)". Tests then inspect the scripts and actions each fake window recorded, and the fake
 * backend's exit code.
 */
#include "shell/app.hpp"
#include "shell/components/event_component.hpp"
#include "shell/components/opener_component.hpp"
#include "shell/components/process_component.hpp"
#include "shell/components/window_component.hpp"
#include "fake_backend.hpp"

#include <gtest/gtest.h>

namespace quillforge {
namespace {

// Every command the tests call is listed here with the scope "*".
constexpr AclEntry rules[] = {
    { "plugin:event|emit", "*" },
    { "plugin:event|emit_to", "*" },
    { "plugin:event|listen", "*" },
    { "plugin:event|unlisten", "*" },
    { "plugin:opener|open_url", "*" },
    { "plugin:process|exit", "*" },
    { "plugin:process|restart", "*" },
    { "plugin:window|inner_size", "*" },
    { "plugin:window|is_maximizable", "*" },
    { "plugin:window|show", "*" },
};

// The ok flag and payload of one answer, compared as a whole so a failing expectation prints both.
struct Answer {
    bool ok;
    std::string payload;
    bool operator==(Answer const&) const = default;
};

// The built-in commands as the page calls them: what each argument may be, and what a wrong one does.
class BuiltinCommandsTest : public ::testing::Test {
protected:
    // The exit test calls this again for each case. The emplace then replaces the previous App,
    // and backend is repointed at the new fake before that fake moves into the app.
    void SetUp() override
    {
        AppContext context;
        context.config.windows = { WindowConfig { .label = "main" }, WindowConfig { .label = "other" } };
        context.config.access_rules = rules;
        AppParts parts;
        parts.components.push_back(std::make_unique<EventComponent>());
        parts.components.push_back(std::make_unique<OpenerComponent>(std::vector<std::string> { "https://*" }));
        parts.components.push_back(std::make_unique<ProcessComponent>());
        parts.components.push_back(std::make_unique<WindowComponent>());
        parts.runtime = std::make_unique<AsyncRuntime>(1);
        auto fake = std::make_unique<FakeBackend>();
        // Keeps a raw pointer before ownership moves into the app, so tests can read the fake's
        // exit code and quit count. It stays valid only while the current App owns that backend.
        backend = fake.get();
        app.emplace(std::move(context), std::move(parts), std::move(fake));
        app->run();
    }

    // Splices the command name and the raw args text into the page's message envelope, so args
    // must already be JSON text. The responder copies the answer into the local, which keeps its
    // "(no answer)" placeholder if the responder never fires.
    Answer call(std::string const& command, std::string const& args, std::string const& window = "main")
    {
        Answer answer { false, "(no answer)" };
        app->handle_page_call(*app->window(window), true, R"({"cmd":")" + command + R"(","args":)" + args + "}",
            Responder([&](InvokeAnswer a) { answer = { a.ok, a.payload }; }));
        return answer;
    }

    // The cast holds because the fake backend creates every window as a FakeWindow.
    FakeWindow& window(std::string const& label) { return static_cast<FakeWindow&>(*app->window(label)); }

    std::optional<App> app;
    FakeBackend* backend = nullptr;
};

TEST_F(BuiltinCommandsTest, RequiredArgumentsAreRefusedUnlessTheyHaveTheirType)
{
    struct Case {
        char const* command;
        char const* args;
        char const* refusal;
    };
    Case const cases[] = {
        { "plugin:event|listen", "{}", "invalid args `event` for command `plugin:event|listen`: expected a text" },
        { "plugin:event|listen", R"({"event":5})", "invalid args `event` for command `plugin:event|listen`: expected a text" },
        { "plugin:event|emit", R"({"event":null})", "invalid args `event` for command `plugin:event|emit`: expected a text" },
        { "plugin:event|unlisten", R"({"eventId":1})",
            "invalid args `event` for command `plugin:event|unlisten`: expected a text" },
        { "plugin:event|emit_to", R"({"event":["e"]})",
            "invalid args `event` for command `plugin:event|emit_to`: expected a text" },
        { "plugin:opener|open_url", "{}", "invalid args `url` for command `plugin:opener|open_url`: expected a text" },
        { "plugin:opener|open_url", R"({"url":{}})",
            "invalid args `url` for command `plugin:opener|open_url`: expected a text" },
        { "plugin:opener|open_url", R"({"url":"file:///etc/passwd"})", "Not allowed to open url file:///etc/passwd" },
        { "plugin:window|show", R"({"label":"nowhere"})", "window not found: nowhere" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(call(c.command, c.args), (Answer { false, c.refusal })) << c.command << " " << c.args;
    // None of the refused calls reached the window, so it recorded no action.
    EXPECT_TRUE(window("main").actions.empty());
}

TEST_F(BuiltinCommandsTest, ALenientArgumentOfAnotherTypeCountsAsNotGiven)
{
    // The payload of a successful listen is its subscription id, pasted back below as raw JSON to
    // unlisten it.
    auto listened = call("plugin:event|listen", R"({"event":"e"})");
    ASSERT_TRUE(listened.ok);
    auto const delivery = R"(window.__shell&&window.__shell.emit("e",null))";

    // Neither a text id nor a negative one ends the subscription; the listened id does.
    for (auto const* id : { R"("x")", "-1", "1.5" })
        EXPECT_EQ(call("plugin:event|unlisten", R"({"event":"e","eventId":)" + std::string(id) + "}"), (Answer { true, "null" }));
    // After the three mismatched unlistens, emit still delivers exactly one script to main.
    EXPECT_EQ(call("plugin:event|emit", R"({"event":"e"})"), (Answer { true, "null" }));
    EXPECT_EQ(window("main").scripts, std::vector<std::string> { delivery });

    // A target that is no text is the calling window.
    ASSERT_TRUE(call("plugin:event|listen", R"({"event":"f"})", "other").ok);
    // The numeric target falls back to the caller "other", which receives the array payload. The
    // next emit reaches "other" by name from main.
    EXPECT_EQ(call("plugin:event|emit_to", R"({"event":"f","target":7,"payload":[1]})", "other"), (Answer { true, "null" }));
    EXPECT_EQ(call("plugin:event|emit_to", R"({"event":"f","target":"other","payload":"p"})"), (Answer { true, "null" }));
    EXPECT_EQ(window("other").scripts,
        (std::vector<std::string> { R"(window.__shell&&window.__shell.emit("f",[1]))",
            R"(window.__shell&&window.__shell.emit("f","p"))" }));

    // Once the real id is unlistened, a further emit adds no script, so main still holds one.
    EXPECT_EQ(call("plugin:event|unlisten", R"({"event":"e","eventId":)" + listened.payload + "}"), (Answer { true, "null" }));
    ASSERT_TRUE(call("plugin:event|emit", R"({"event":"e"})").ok);
    EXPECT_EQ(window("main").scripts.size(), 1u);

    // A label that is no text, or none, is the calling window.
    EXPECT_EQ(call("plugin:window|show", R"({"label":5})", "other"), (Answer { true, "null" }));
    EXPECT_EQ(call("plugin:window|show", "{}", "other"), (Answer { true, "null" }));
    EXPECT_EQ(call("plugin:window|show", R"({"label":"main"})", "other"), (Answer { true, "null" }));
    // "other" is shown twice, once for the numeric label and once for the missing one, and "main"
    // once by name.
    EXPECT_EQ(window("other").actions, (std::vector<std::string> { "show", "show" }));
    EXPECT_EQ(window("main").actions, std::vector<std::string> { "show" });
    EXPECT_EQ(call("plugin:window|is_maximizable", R"({"label":null})"), (Answer { true, "true" }));
    // These values come straight from the fake window's fixed answers.
    EXPECT_EQ(call("plugin:window|inner_size", "{}"), (Answer { true, R"({"width":1280,"height":720})" }));
}

TEST_F(BuiltinCommandsTest, ExitTakesAnIntegerCodeAndElseEndsWithZero)
{
    struct Case {
        char const* args;
        int code;
    };
    // Each case rebuilds the app so the quit count starts at zero. Presetting the code to 99 shows
    // that exit wrote it. A text, fractional or null code ends with 0.
    for (auto [args, code] : { Case { R"({"code":3})", 3 }, Case { R"({"code":-2})", -2 }, Case { "{}", 0 },
             Case { R"({"code":"3"})", 0 }, Case { R"({"code":1.5})", 0 }, Case { R"({"code":null})", 0 } }) {
        SetUp();
        backend->code = 99;
        EXPECT_EQ(call("plugin:process|exit", args), (Answer { true, "null" })) << args;
        EXPECT_EQ(backend->code, code) << args;
        EXPECT_EQ(backend->quits, 1) << args;
    }
    // Runs on the app built for the last case. restart answers null and sets the app's restart
    // flag.
    EXPECT_EQ(call("plugin:process|restart", R"({"code":3})"), (Answer { true, "null" }));
    EXPECT_TRUE(app->restart_requested());
}

}
}
