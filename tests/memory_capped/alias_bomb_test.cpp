// Front matters whose aliases repeat one long text far past any memory, read through every route that builds
// values from them. The program runs under a memory cap (tests/CMakeLists.txt): a reader that expands them ends it.

#include "base/http/root_certificates.hpp"
#include "library/download.hpp"
#include "library/instances.hpp"
#include "library/root_folder.hpp"
#include "library/templates.hpp"

#include "support/local_server.hpp"
#include "support/scoped_environment.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

using namespace quillforge;
using namespace quillforge::testing;

namespace {

// 500,000 characters named 90,000 times, in under a megabyte: 45 GB of text once expanded.
constexpr std::size_t long_text = 500'000;
// Each alias after the first adds the four characters ", *a", so the list itself takes about
// 360,000 bytes.
constexpr std::size_t alias_count = 90'000;

// Builds a flow list of count aliases that all name anchor a. The first element is always written,
// so even a count of zero gives one alias.
std::string aliases(std::size_t count)
{
    std::string list = "[*a";
    for (std::size_t i = 1; i < count; ++i)
        list += ", *a";
    return list + "]";
}

// Anchors a to a quoted string of length characters. It must come before the aliases in the text,
// or they name nothing.
std::string pad(std::size_t length) { return "pad: &a \"" + std::string(length, 'A') + "\"\n"; }

// An input whose `field` holds the aliases.
std::string template_text(std::string_view field, std::size_t text_length, std::size_t count)
{
    // pad precedes inputs, so the anchor is already defined when the field's aliases are read.
    return "---\nname: \"Bomb\"\n" + pad(text_length) + "inputs:\n  x:\n    type: string\n    " + std::string(field)
        + ": " + aliases(count) + "\n---\nBody\n";
}

class AliasBombTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        // Points the root folder at a library inside the temporary home, which is where
        // write_template puts its files.
        ASSERT_TRUE(set_root_folder(settings_location(), (dir() / "library").string()));
    }

    void write_template(std::string_view text) { write_file(dir() / "library/g/t/template.md", text); }
};

}

TEST_F(AliasBombTest, TemplateInputsAreUnreadable)
{
    // The same bomb is placed in both fields. Either way the front matter is lost, name and inputs
    // with it, while the body survives.
    for (std::string_view field : { "default", "options" }) {
        write_template(template_text(field, long_text, alias_count));
        auto read = get_template(settings_location(), "g", "t");
        ASSERT_TRUE(read) << field;
        EXPECT_EQ(read->name, "Untitled") << field;
        EXPECT_FALSE(read->inputs) << field;
        EXPECT_EQ(read->content, "Body") << field;
    }
}

TEST_F(AliasBombTest, AFrontMatterJustWithinTheBoundReadsWhole)
{
    // A million characters repeated 16 times by aliases: just under 16 MiB.
    write_template(template_text("default", 1'000'000, 16));
    auto read = get_template(settings_location(), "g", "t");
    ASSERT_TRUE(read && read->inputs);
    EXPECT_EQ(read->name, "Bomb");
    // Each of the 16 aliases expands to the whole million characters, which is checked on the last
    // one.
    auto const& value = *read->inputs->find("x")->default_value;
    ASSERT_EQ(value.size(), 16u);
    EXPECT_EQ(value[15].get_ref<std::string const&>().size(), 1'000'000u);
}

// The bomb sits in a variation's sample here. The variation is still listed, with the default
// name, empty values and its body kept.
TEST_F(AliasBombTest, AVariationsSampleIsUnreadable)
{
    write_template("---\nname: \"T\"\n---\nBody\n");
    write_file(dir() / "library/g/t/v.md",
        "---\nname: \"Bomb\"\n" + pad(long_text) + "sample:\n  x: " + aliases(alias_count) + "\n---\nText\n");
    auto instances = get_instances(settings_location(), "g", "t");
    ASSERT_EQ(instances.size(), 1u);
    EXPECT_EQ(instances[0].name, "Untitled");
    EXPECT_EQ(instances[0].values, Json::object());
    EXPECT_EQ(instances[0].content, "Text");
}

TEST(AliasBombDownload, ADownloadedTemplateIsUnreadable)
{
    ScopedEnvironment environment;
    environment.clear_proxies();
    std::string const text = template_text("default", long_text, alias_count);
    // Keeps the text within the download limit, so the fetch itself succeeds and only the front
    // matter is refused.
    ASSERT_LE(text.size(), template_size_limit);
    LocalServer server([&](LocalRequest const&) { return LocalReply { 200, text }; });
    auto parsed = fetch_template_from_url(server.url("/bomb.md"), http::builtin_root_certificates());
    ASSERT_TRUE(parsed) << parsed.error().message;
    EXPECT_EQ(parsed->name, "Untitled");
    EXPECT_FALSE(parsed->inputs);
    EXPECT_EQ(parsed->content, "Body");
}
