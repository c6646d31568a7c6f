/*
 * Runs an App over a fake backend and checks its page-facing side. It covers windows existing once
 * setup runs, page calls routed through the access rules to components or the custom handler,
 * window commands acting on the caller, event delivery, and quit requests that wait on a listening
 * page. The call helper reads the answer as soon as handle_page_call returns, so it sees only
 * answers given synchronously. The last test ends an app while second launches keep arriving.
 */
#include "shell/app.hpp"
#include "shell/components/app_component.hpp"
#include "shell/components/event_component.hpp"
#include "shell/components/window_component.hpp"
#include "shell/components/single_instance_component.hpp"
#include "fake_backend.hpp"
#include "support/temp_dir.hpp"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <utility>

namespace quillforge {
namespace {

// Every rule names only main, so the same command from window other is refused. plugin:tray|new
// passes the rules yet is answered as unsupported on this platform.
constexpr AclEntry rules[] = {
    { "plugin:app|version", "main" },
    { "plugin:event|listen", "main" },
    { "plugin:tray|new", "main" },
    { "plugin:window|show", "main" },
};

struct Answer {
    bool ok;
    std::string payload;
    bool operator==(Answer const&) const = default;
};

class AppTest : public ::testing::Test {
protected:
    // The quit test runs SetUp once per case, and emplace replaces the previous App with a fresh
    // one each time.
    void SetUp() override
    {
        AppContext context;
        context.config.identifier = "app.quillforge";
        context.config.windows = { WindowConfig { .label = "main" }, WindowConfig { .label = "other" } };
        context.config.access_rules = rules;
        context.package.version = { 0, 3, 2 };
        AppParts parts;
        parts.components.push_back(std::make_unique<AppComponent>());
        parts.components.push_back(std::make_unique<EventComponent>());
        parts.components.push_back(std::make_unique<WindowComponent>());
        parts.runtime = std::make_unique<AsyncRuntime>(2);
        // The handler claims only platform. Any other command it returns false for, and no
        // component takes, is answered as not found.
        parts.command_handler = [](InvokeRequest request) {
            if (request.command != "platform")
                return false;
            request.responder.resolve_json("\"linux\"");
            return true;
        };
        parts.setup = [this](App&) -> Result<void> {
            setup_ran = true;
            return {};
        };
        auto fake = std::make_unique<FakeBackend>();
        // The raw pointer stays usable after the move because the App now owns that same backend.
        backend = fake.get();
        app.emplace(std::move(context), std::move(parts), std::move(fake));
        app->run();
    }

    Answer call(std::string const& message, std::string const& window = "main", bool own_page = true)
    {
        // The placeholder answer shows up in a failure when no answer came back synchronously.
        Answer answer { false, "(no answer)" };
        app->handle_page_call(*app->window(window), own_page, message,
            Responder([&](InvokeAnswer a) { answer = { a.ok, a.payload }; }));
        return answer;
    }

    FakeWindow& window(std::string const& label) { return static_cast<FakeWindow&>(*app->window(label)); }

    std::optional<App> app;
    FakeBackend* backend = nullptr;
    bool setup_ran = false;
};

TEST_F(AppTest, CreatesTheConfiguredWindowsBeforeSetup)
{
    EXPECT_TRUE(setup_ran);
    EXPECT_NE(app->window("main"), nullptr);
    EXPECT_EQ(app->window("missing"), nullptr);
}

TEST_F(AppTest, RoutesCallsThroughTheAccessRules)
{
    struct Case {
        char const* message;
        char const* window;
        bool own_page;
        Answer answer;
    };
    Case const cases[] = {
        { R"({"cmd":"platform","args":{}})", "main", true, { true, "\"linux\"" } },
        { R"({"cmd":"plugin:app|version"})", "main", true, { true, "\"0.3.2\"" } },
        { R"({"cmd":"nope","args":{}})", "main", true, { false, "Command nope not found" } },
        { R"({"cmd":"plugin:dialog|confirm"})", "main", true, { false, "Command plugin:dialog|confirm not allowed by ACL" } },
        { R"({"cmd":"plugin:app|version"})", "other", true, { false, "Command plugin:app|version not allowed by ACL" } },
        { R"({"cmd":"platform"})", "main", false, { false, "Command platform not allowed by ACL" } },
        { R"({"cmd":"plugin:tray|new"})", "main", true, { false, "Command plugin:tray|new is not supported on this platform" } },
    };
    for (auto const& c : cases)
        EXPECT_EQ(call(c.message, c.window, c.own_page), c.answer) << c.message << " from " << c.window;
    EXPECT_FALSE(call("not json").ok);
}

TEST_F(AppTest, WindowCommandsActOnTheCallingWindow)
{
    // show acts on the calling window, and the fake records each action by name.
    EXPECT_EQ(call(R"({"cmd":"plugin:window|show","args":{"label":"main"}})"), (Answer { true, "null" }));
    EXPECT_EQ(window("main").actions, std::vector<std::string> { "show" });
}

TEST_F(AppTest, DeliversEventsToListeningPagesAndNativeHandlers)
{
    // Registers handler 1 of main's page for the event. Delivery then shows up as a script run in
    // that window only.
    auto listened = call(R"({"cmd":"plugin:event|listen","args":{"event":"menu:check-updates","handler":1}})");
    ASSERT_TRUE(listened.ok);
    Json native;
    app->events().listen_native("menu:check-updates", [&](Json const& payload) { native = payload; });

    app->emit("menu:check-updates", "now");
    // Nothing listens for this second event, so it adds no script anywhere.
    app->emit("deep-link:import-template", "https://a.example/t.md");

    EXPECT_EQ(window("main").scripts,
        std::vector<std::string> { R"(window.__shell&&window.__shell.emit("menu:check-updates","now"))" });
    EXPECT_TRUE(window("other").scripts.empty());
    EXPECT_EQ(native, "now");
}

TEST_F(AppTest, QuitAsksTheListeningPageAndEndsWhenItCannotAnswer)
{
    // With Absent no page listens. Takes keeps the app open, Declines lets the quit go on, and
    // Hangs never answers.
    enum class Page { Absent, Takes, Declines, Hangs };
    struct Case {
        Page page;
        bool ended_at_once;
        bool ended_when_asked_again;
    };
    for (auto [page, ended_at_once, ended_when_asked_again] : {
             Case { Page::Absent, true, true },
             Case { Page::Takes, false, false },
             Case { Page::Declines, true, true },
             Case { Page::Hangs, false, true },
         }) {
        // Each case starts from a fresh app and backend, so listeners and quit counts do not carry
        // over.
        SetUp();
        SCOPED_TRACE(int(page));
        if (page != Page::Absent) {
            ASSERT_TRUE(call(R"({"cmd":"plugin:event|listen","args":{"event":"app:quit-requested","handler":1}})").ok);
        }
        auto& main = window("main");
        auto ask = [&] {
            // A question is answered by calling its stored callback once. exchange takes it out
            // first so it cannot be called again.
            app->request_quit();
            if (page != Page::Absent && page != Page::Hangs && !main.questions.empty())
                std::exchange(main.questions.back(), nullptr)(page == Page::Takes);
        };
        ask();
        if (page != Page::Absent) {
            ASSERT_EQ(main.questions.size(), 1u);
            EXPECT_EQ(main.scripts.back(), R"(window.__shell&&window.__shell.emit("app:quit-requested",null))");
        }
        EXPECT_EQ(backend->quits > 0, ended_at_once);
        // A page that took the first request is asked again; one that never answered is not waited for twice.
        ask();
        // A page that declined is asked again too, so it ends with two questions, like one that
        // took the request.
        EXPECT_EQ(main.questions.size(), page == Page::Absent ? 0u : page == Page::Hangs ? 1u : 2u);
        EXPECT_EQ(backend->quits > 0, ended_when_asked_again);
        // Every ending here uses exit code 0.
        EXPECT_EQ(backend->code, 0);
    }
}

}

// Takes its time to go, as a window's teardown may, so that later launches keep arriving while the app ends.
class LingeringComponent final : public Component {
public:
    ~LingeringComponent() override { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }
    std::string_view name() const override { return "lingering"; }
};

TEST(AppQuitTest, LaterLaunchesWhileTheAppEndsNeverReachAGoneRuntime)
{
    testing::TempDir dir;
    auto socket = dir / "app_quillforge_si.sock";
    auto guard = SingleInstance::claim(socket, SecondLaunch { { "quillforge" }, "/" });
    // claim answers an error, a guard when this process comes first, or an empty value when the
    // launch was handed over. Only a guard lets the test go on.
    ASSERT_TRUE(guard && *guard) << (guard ? "handed over" : guard.error().message);
    auto address = socket_address(socket);
    ASSERT_TRUE(address);

    // The counter is atomic because the test's wait loop reads it while the launch callback may
    // raise it.
    std::atomic<int> handled = 0;
    std::optional<App> app;
    {
        AppParts parts;
        // Components go in their order, the lingering one before the listener's.
        parts.components.push_back(std::make_unique<LingeringComponent>());
        parts.components.push_back(std::make_unique<SingleInstanceComponent>(std::move(*guard),
            [&handled](App&, std::vector<std::string> const&, std::string const&) { ++handled; }));
        parts.runtime = std::make_unique<AsyncRuntime>(2);
        // An empty AppContext is enough, since only the components' lifetimes matter here.
        app.emplace(AppContext {}, std::move(parts), std::make_unique<FakeBackend>());
    }
    app->run();

    // Launches keep coming until the socket is gone with the app.
    std::thread launches([&] {
        // The loop ends only when a hand-over fails or finds nobody listening, which happens once
        // the app has closed the socket. Without that, the join below would never return.
        for (;;) {
            auto handed = hand_over(*address, SecondLaunch { { "quillforge", "quillforge://import" }, "/" });
            if (!handed || *handed == HandOver::NobodyListening)
                return;
        }
    });
    // Waits up to ten seconds for one launch to reach the callback, so the app is torn down while
    // hand-overs are still in flight.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (handled == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GT(handled, 0);
    // Resetting runs the component destructors in order while launches still arrive. The lingering
    // one holds teardown open before the listener's component goes.
    app.reset();
    launches.join();
}

}
