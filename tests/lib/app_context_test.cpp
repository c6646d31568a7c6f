/*
 * Checks the application context that the shell is built from: the product identity and version,
 * the single main window's label, page, size and background, and the settings handed to the
 * deep-link and updater components. It also checks the embedded page and the script hashes that
 * the content security policy allows.
 */
#include "lib/app_context.hpp"
#include "shell/updater/settings.hpp"

#include <gtest/gtest.h>

namespace quillforge {
namespace {

TEST(AppContext, HoldsTheFixedIdentityAndWindow)
{
    auto context = build_app_context_on_own_thread();
    auto const& config = context.config;
    EXPECT_EQ(config.product_name, "Quillforge");
    EXPECT_EQ(context.package.version.to_string(), "0.3.2");
    EXPECT_EQ(config.identifier, "app.quillforge");
    EXPECT_EQ(context.package.description, "Quillforge - A cross-platform prompt manager");
    EXPECT_EQ(context.package.short_name, "quillforge");

    ASSERT_EQ(config.windows.size(), 1u);
    auto const& main = config.windows[0];
    EXPECT_EQ(main.label, "main");
    EXPECT_EQ(main.page, "index.html");
    EXPECT_EQ(main.title, "Quillforge");
    // std::tie against make_tuple compares the four sizes at once and reports them together on
    // failure.
    EXPECT_EQ(std::tie(main.width, main.height, main.min_width, main.min_height), std::make_tuple(1280.0, 720.0, 800.0, 500.0));
    EXPECT_EQ(std::tie(main.background.red, main.background.green, main.background.blue, main.background.alpha),
        std::make_tuple(9, 9, 11, 255));
    EXPECT_TRUE(main.decorated);
}

TEST(AppContext, CarriesTheComponentSettings)
{
    auto const& settings = build_app_context().config.component_settings;
    // dump() output is compared as exact text, so key order and spacing matter.
    EXPECT_EQ(settings.at("deep-link").dump(), R"({"desktop":{"schemes":["quillforge"]}})");
    auto const& updater = settings.at("updater");
    ASSERT_EQ(updater.at("endpoints").size(), 1u);
    auto feed = updater.at("endpoints")[0].get<std::string>();
    EXPECT_TRUE(feed.starts_with("https://")) << feed;
    EXPECT_TRUE(feed.ends_with("/updates/latest.json")) << feed;
    EXPECT_EQ(feed.find('/', 8), feed.size() - std::string("/updates/latest.json").size()) << feed;
    EXPECT_EQ(updater.at("pubkey").get<std::string>().size(), 152u);
    // The updater refuses to start on a key that is not a minisign public key.
    auto read = ::quillforge::updater::read_updater_settings(updater);
    // The error message is only read when read is empty.
    EXPECT_TRUE(read) << read.error().message;
}

TEST(AppContext, EmbedsThePageAndItsScriptHash)
{
    auto const& assets = build_app_context().config.assets;
    auto const* document = resolve_asset(assets, "/");
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->path, "/index.html");
    EXPECT_NE(decompress_asset(*document).find("<div id=\"app\">"), std::string::npos);
    EXPECT_TRUE(assets.script_hash_source.starts_with("'sha256-")) << assets.script_hash_source;
    // The quoted prefix and closing quote plus 44 characters, which is the length of a base64
    // SHA-256 digest.
    EXPECT_EQ(assets.script_hash_source.size(), std::string("'sha256-'").size() + 44);
    // The document's one inline script (its fade-in) is allowed by its hash, and nothing else inline.
    EXPECT_EQ(assets.inline_script_hash_sources.size(), std::string(" 'sha256-'").size() + 44)
        << assets.inline_script_hash_sources;
    auto policy = content_security_policy(assets);
    // The inline sources begin with their own space, so they follow the script hash directly, and
    // the directive must end with ';'.
    EXPECT_NE(policy.find(std::string("script-src 'self' ") + std::string(assets.script_hash_source)
                  + std::string(assets.inline_script_hash_sources) + ";"),
        std::string::npos)
        << policy;
}

}
}
