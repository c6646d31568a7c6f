#include "library/frontmatter.hpp"
#include "library/frontmatter_yaml.hpp"
#include "library/yaml_document.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

using namespace quillforge;

namespace {

// Nine levels of ten aliases each: a billion strings once expanded, from under a kilobyte of text.
std::string billion_laughs()
{
    std::string yaml = "a0: &a0 [\"lol\"]\n";
    for (int level = 1; level <= 9; ++level) {
        yaml += fmt::format("a{0}: &a{0} [", level);
        for (int i = 0; i < 10; ++i)
            yaml += fmt::format("{}*a{}", i ? ", " : "", level - 1);
        yaml += "]\n";
    }
    return yaml;
}

std::string nested(std::size_t depth) { return "sample:\n  x: " + std::string(depth, '[') + std::string(depth, ']'); }

}

TEST(YamlLimits, ExpandedAliasesAreBounded)
{
    EXPECT_FALSE(compose_yaml(billion_laughs()));
    // The same file read as a template: the name survives nowhere, the body does.
    auto parsed = parse_template_text("---\nname: A\n" + billion_laughs() + "---\nbody");
    EXPECT_EQ(parsed.name, "Untitled");
    EXPECT_EQ(parsed.content, "body");

    // A few aliases to a shared node stay well inside the bound.
    auto fine = read_instance_frontmatter_yaml("a: &a [1, 2, 3]\nsample:\n  x: *a\n  y: [*a, *a, *a]");
    ASSERT_TRUE(fine);
    EXPECT_EQ(to_json_text(*fine->sample), R"({"x":[1,2,3],"y":[[1,2,3],[1,2,3],[1,2,3]]})");
}

// The text an alias repeats counts once for each alias, keys and the aliases inside what it names included; the
// text as it stands does not count, so no document without aliases meets the bound.
TEST(YamlLimits, TextRepeatedByAliasesIsBounded)
{
    YamlLimits const twelve { .max_alias_text = 12 };
    struct Case {
        char const* what;
        char const* yaml;
        bool readable;
    };
    std::vector<Case> const cases {
        { "a long text without aliases", "abc: defghijklmnopqrstuvwxyz", true },
        { "aliases to a text", "a: &x bcdef\ne: [*x, *x]", true },
        { "one alias more", "a: &x bcdef\ne: [*x, *x, *x]", false },
        { "aliases to a mapping, at the bound", "a: &m {bc: de}\ne: [*m, *m, *m]", true },
        { "one mapping more", "a: &m {bc: de}\ne: [*m, *m, *m, *m]", false },
        { "an alias to a list of aliases", "a: &x bcd\nb: &l [*x, *x]\nc: [*l]", true },
        { "and one alias more", "a: &x bcd\nb: &l [*x, *x]\nc: [*l, *x]", false },
        { "escapes count as the bytes they give", "a: &x \"\\L\\L\"\nb: [*x, *x]", true },
        { "so one alias more is too many", "a: &x \"\\L\\L\"\nb: [*x, *x, *x]", false },
    };
    for (auto const& c : cases)
        EXPECT_EQ(compose_yaml(c.yaml, twelve).has_value(), c.readable) << c.what;

    // The default bound is the file limit: 16 aliases to one MiB of text are exactly at it.
    std::string at_limit = "[&a \"" + std::string(fs::max_file_size / 16, 'A') + "\"";
    for (int i = 0; i < 16; ++i)
        at_limit += ", *a";
    EXPECT_TRUE(compose_yaml(at_limit + "]"));
    EXPECT_FALSE(compose_yaml(at_limit + ", *a]"));
}

TEST(YamlLimits, NestingIsBounded)
{
    YamlLimits limits;
    // The mapping and `sample` take two levels, so the list may nest to the limit less two.
    EXPECT_TRUE(read_instance_frontmatter_yaml(nested(limits.max_depth - 2)));
    EXPECT_FALSE(read_instance_frontmatter_yaml(nested(limits.max_depth - 1)));
    // A megabyte of brackets is refused as soon as the limit is passed.
    EXPECT_FALSE(read_instance_frontmatter_yaml(nested(1 << 19)));
}

TEST(YamlLimits, BracketsInTextAreNoNesting)
{
    std::string const brackets = std::string(300, '{') + std::string(300, '[');
    struct Case {
        char const* what;
        std::string yaml;
        std::string value;
    };
    std::vector<Case> const cases {
        { "single-quoted, after a doubled quote", "sample:\n  x: 'it''s " + brackets + "'", "it's " + brackets },
        { "double-quoted, after an escaped quote", "sample:\n  x: \"a\\\"" + brackets + "\"", "a\"" + brackets },
        { "a quoted string in a flow list", "sample:\n  x: [\"" + brackets + "\"]", "[\"" + brackets + "\"]" },
        { "a quoted key in a flow mapping", "sample: {\"x\": {\"" + brackets + "\": 1}}", "{\"" + brackets + "\":1}" },
        { "a plain scalar", "sample:\n  x: a " + brackets + "'", "a " + brackets + "'" },
        { "a comment", "sample:\n  x: a # " + brackets, "a" },
    };
    for (auto const& c : cases) {
        auto read = read_instance_frontmatter_yaml(c.yaml);
        ASSERT_TRUE(read && read->sample) << c.what;
        auto const& x = read->sample->at("x");
        EXPECT_EQ(x.is_string() ? x.get<std::string>() : to_json_text(x), c.value) << c.what;
    }
}

TEST(YamlLimits, NestingThroughAliasesIsBounded)
{
    // Each anchored list is shallow, but an alias puts it under the next one.
    std::string yaml = "l0: &l0 []\n";
    for (int i = 1; i <= 200; ++i)
        yaml += fmt::format("l{}: &l{} [*l{}]\n", i, i, i - 1);
    EXPECT_FALSE(compose_yaml(yaml));
}

TEST(YamlLimits, BytesThatAreNotUtf8AreRefusedUnparsed)
{
    // Refused by the decoding rule the readers share, wherever the stray byte stands.
    EXPECT_FALSE(compose_yaml("%r\x9f"));
    EXPECT_FALSE(compose_yaml("name: \xFF"));
    EXPECT_TRUE(compose_yaml("name: \xC3\xA9"));
}

TEST(YamlLimits, ANulByteIsRefusedUnparsed)
{
    // YAML allows no NUL, not even inside a quoted or block scalar.
    using namespace std::literals;
    for (auto text : { "type: |\0mber\n"sv, "name: \"a\0b\"\n"sv, "a: b\0"sv })
        EXPECT_FALSE(compose_yaml(text)) << text.size();
}
