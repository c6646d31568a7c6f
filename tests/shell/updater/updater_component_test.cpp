/*
 * Tests UpdaterComponent as the page reaches it. It runs an App on the fake backend with one
 * window "main", access rules allowing the three updater commands from it, and updater settings
 * pointing at the UpdateSiteTest site. call sends a page call and blocks on a promise until a
 * runtime worker answers. Progress reaches the page as scripts the fake window records, on the
 * channel id the page passed as onEvent.
 */
#include "shell/updater/updater_component.hpp"

#include "../fake_backend.hpp"
#include "update_site.hpp"

#include <future>
#include <gtest/gtest.h>

using namespace quillforge;
using namespace quillforge::testing;

namespace {

// download is allowed here yet still refused, so its refusal comes from the component, not the
// access rules.
constexpr AclEntry rules[] = {
    { "plugin:updater|check", "main" },
    { "plugin:updater|download", "main" },
    { "plugin:updater|download_and_install", "main" },
};

// The component inside an application on the fake backend, called as the page calls it.
class UpdaterComponentTest : public UpdateSiteTest {
protected:
    void SetUp() override
    {
        UpdateSiteTest::SetUp();
        AppContext context;
        context.config.windows = { WindowConfig { .label = "main" } };
        context.config.access_rules = rules;
        context.config.component_settings["updater"]
            = Json { { "endpoints", { feed_url() } }, { "pubkey", keys.public_key_base64() } };
        // The running version 0.3.2 is older than the 0.4.0 the tests publish, so check finds an
        // update.
        context.package.version = { 0, 3, 2 };
        AppParts parts;
        // The component trusts the test CA and installs over the fixture's copied executable.
        parts.components.push_back(std::make_unique<UpdaterComponent>(certificates.ca_text(), executable));
        parts.runtime = std::make_unique<AsyncRuntime>(2);
        // app is optional so it can be built in SetUp, after the base SetUp has written the
        // executable.
        app.emplace(std::move(context), std::move(parts), std::make_unique<FakeBackend>());
        app->run();
    }

    // Calls from window "main" and waits for the answer, which comes from a worker.
    InvokeAnswer call(std::string const& command, Json const& args = Json::object())
    {
        // The promise lives in this frame, so the function must wait for the answer before
        // returning; the responder sets it from a worker.
        std::promise<InvokeAnswer> answered;
        app->handle_page_call(*app->window("main"), true, to_json_text(Json { { "cmd", command }, { "args", args } }),
            Responder([&](InvokeAnswer answer) { answered.set_value(std::move(answer)); }));
        return answered.get_future().get();
    }

    FakeWindow& window() { return static_cast<FakeWindow&>(*app->window("main")); }

    std::optional<App> app;
};

}

TEST_F(UpdaterComponentTest, ChecksAndInstallsWithProgressOnThePagesChannel)
{
    // A 204 answer means no update, which the page receives as null.
    serve(feed_path, { 204 });
    auto none = call("plugin:updater|check");
    EXPECT_TRUE(none.ok);
    EXPECT_EQ(none.payload, "null");

    auto [package, signature] = publish_package(new_program, keys);
    serve_feed(feed("0.4.0", signature));
    auto found = call("plugin:updater|check");
    ASSERT_TRUE(found.ok) << found.payload;
    auto metadata = parse_json(found.payload);
    ASSERT_TRUE(metadata);
    EXPECT_EQ(metadata->at("version"), "0.4.0");

    // onEvent 7 is the channel id, which reappears as "__channel:7" in the emitted scripts.
    auto installed = call("plugin:updater|download_and_install", { { "handle", metadata->at("handle") }, { "onEvent", 7 } });
    ASSERT_TRUE(installed.ok) << installed.payload;
    EXPECT_EQ(installed.payload, "null");
    EXPECT_EQ(read_file(executable), new_program);
    auto const& scripts = window().scripts;
    // At least Started, one Progress and Finished.
    ASSERT_GE(scripts.size(), 3u);
    // Started carries the package's byte length as contentLength; the doubled braces are fmt
    // escapes for literal braces.
    EXPECT_EQ(scripts.front(),
        fmt::format(R"(window.__shell&&window.__shell.emit("__channel:7",{{"event":"Started","data":{{"contentLength":{}}}}}))",
            package.size()));
    EXPECT_EQ(scripts.back(), R"(window.__shell&&window.__shell.emit("__channel:7",{"event":"Finished"}))");
}

TEST_F(UpdaterComponentTest, RefusalsReachThePageAsTexts)
{
    auto refusal = [&](std::string const& command, Json const& args = Json::object()) {
        auto answer = call(command, args);
        return answer.ok ? "(answered " + answer.payload + ")" : answer.payload;
    };
    serve(feed_path, { 503, "busy" });
    EXPECT_EQ(refusal("plugin:updater|check"), "the update feed answered with HTTP status 503");
    // Argument errors name both the argument and the command.
    EXPECT_EQ(refusal("plugin:updater|download_and_install", { { "onEvent", 1 } }),
        "invalid args `handle` for command `plugin:updater|download_and_install`: expected an unsigned integer");
    EXPECT_EQ(refusal("plugin:updater|download_and_install", { { "handle", 1 }, { "onEvent", "x" } }),
        "invalid args `onEvent` for command `plugin:updater|download_and_install`: expected an unsigned integer");
    // No check has succeeded in this test, so handle 5 was never issued.
    EXPECT_EQ(refusal("plugin:updater|download_and_install", { { "handle", 5 }, { "onEvent", 1 } }),
        "no update with the handle 5; check for updates again");
    // Refused even though the access rules allow it from "main".
    EXPECT_EQ(refusal("plugin:updater|download"), "Command plugin:updater|download is not supported on this platform");
    // None of the refusals changed the program.
    EXPECT_EQ(read_file(executable), old_program);
}
