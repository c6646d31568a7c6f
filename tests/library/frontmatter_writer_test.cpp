/*
 * Pins the exact bytes written by compose_template_markdown and compose_instance_markdown, and
 * checks that hard inputs written by them read back through parse_instance_file. The layout is a
 * --- line, a double-quoted name, optional fields, an inputs block indented two and four spaces,
 * and a closing --- line. Then come an empty line and the content exactly as given. Input names
 * and types stay bare only when they would read back as the same text. Defaults, options and
 * sample values are written as compact JSON on one line.
 */
#include "library/frontmatter.hpp"
#include "library/frontmatter_writer.hpp"

#include <gtest/gtest.h>

using namespace quillforge;

namespace {

// Builds an InputsMap in the listed order; the expected texts list inputs in that same order.
InputsMap inputs_of(std::vector<std::pair<std::string, InputDefinition>> entries)
{
    InputsMap inputs;
    for (auto& [name, definition] : entries)
        inputs.set(name, definition);
    return inputs;
}

using Options = std::vector<std::string>;

}

// Whether inputs are absent or an empty map, no inputs key is written. The content follows the
// empty line unchanged, leading line feeds and blanks included. An empty description is written as
// "", while an empty options list is dropped.
TEST(ComposeTemplateMarkdown, Table)
{
    struct Case {
        char const* what;
        std::string name;
        std::string content;
        std::optional<InputsMap> inputs;
        std::string expected;
    };
    std::vector<Case> const cases {
        { "no inputs", "Notes", "Hi", std::nullopt, "---\nname: \"Notes\"\n---\n\nHi" },
        { "empty inputs are not written", "Notes", "Hi", InputsMap {}, "---\nname: \"Notes\"\n---\n\nHi" },
        { "empty content leaves the empty line last", "N", "", std::nullopt, "---\nname: \"N\"\n---\n\n" },
        { "content as given", "N", "\n\n  x  \n", std::nullopt, "---\nname: \"N\"\n---\n\n\n\n  x  \n" },
        { "escapes in the name", "a\"b\\c\nd\re\tf\x01g\x7Fh\xC2\x85i\xC2\x9Fj\xE2\x80\xA8k\xE2\x80\xA9l\xEF\xBB\xBFm\xC3\xA9",
            "", std::nullopt,
            "---\nname: \"a\\\"b\\\\c\\nd\\re\\tf\\x01g\\x7Fh\\x85i\\x9Fj\\u2028k\\u2029l\\uFEFFm\xC3\xA9\"\n---\n\n" },
        { "an input with only a type", "T", "", inputs_of({ { "x", { .type = "string" } } }),
            "---\nname: \"T\"\ninputs:\n  x:\n    type: string\n---\n\n" },
        { "an enum input", "T", "", inputs_of({ { "pick", { .type = "enum", .default_value = Json("a"), .options = Options { "a", "b" } } } }),
            "---\nname: \"T\"\ninputs:\n  pick:\n    type: enum\n    default: \"a\"\n    options: [\"a\",\"b\"]\n---\n\n" },
        { "empty description written, empty options not", "T", "",
            inputs_of({ { "x", { .type = "string", .description = "", .options = Options {} } } }),
            "---\nname: \"T\"\ninputs:\n  x:\n    type: string\n    description: \"\"\n---\n\n" },
        { "defaults of every kind", "T", "",
            inputs_of({ { "l", { .type = "array", .default_value = Json { "x", "y" } } },
                { "n", { .type = "number", .default_value = Json(3) } }, { "b", { .type = "boolean", .default_value = Json(true) } },
                { "o", { .type = "object", .default_value = Json::parse(R"({"k":[1.5,null]})") } } }),
            "---\nname: \"T\"\ninputs:\n  l:\n    type: array\n    default: [\"x\",\"y\"]\n  n:\n    type: number\n"
            "    default: 3\n  b:\n    type: boolean\n    default: true\n  o:\n    type: object\n    default: "
            "{\"k\":[1.5,null]}\n---\n\n" },
        { "names and types that would not read back bare are quoted", "T", "",
            inputs_of({ { "a: b", { .type = "- list" } }, { "#x", { .type = "a #b" } }, { " lead", { .type = "" } },
                { "ok_name-1", { .type = "~" } } }),
            "---\nname: \"T\"\ninputs:\n  \"a: b\":\n    type: \"- list\"\n  \"#x\":\n    type: \"a #b\"\n"
            "  \" lead\":\n    type: \"\"\n  ok_name-1:\n    type: ~\n---\n\n" },
        { "characters YAML would fold are escaped inside JSON too", "T", "",
            inputs_of({ { "x", { .type = "s", .default_value = Json { "a\xE2\x80\xA8" "b", "\x7F" } } } }),
            "---\nname: \"T\"\ninputs:\n  x:\n    type: s\n    default: [\"a\\u2028b\",\"\\u007F\"]\n---\n\n" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(compose_template_markdown(c.name, c.content, c.inputs), c.expected) << c.what;
}

// Fields are written as name, then description only when it is nonempty, then createdAt and
// updatedAt, then the inputs and sample blocks, each left out when empty. Each sample value is
// JSON after its key, so a line feed in a value becomes \n.
TEST(ComposeInstanceMarkdown, Table)
{
    struct Case {
        char const* what;
        std::string description;
        InputsMap inputs;
        Json values;
        std::string expected;
    };
    std::vector<Case> const cases {
        { "empty inputs and values", "", {}, Json::object(),
            "---\nname: \"V\"\ncreatedAt: \"c\"\nupdatedAt: \"u\"\n---\n\nbody" },
        { "a description goes after the name", "d\"", {}, Json::object(),
            "---\nname: \"V\"\ndescription: \"d\\\"\"\ncreatedAt: \"c\"\nupdatedAt: \"u\"\n---\n\nbody" },
        { "inputs then values of every kind", "", inputs_of({ { "a", { .type = "string" } } }),
            Json::parse(R"({"a":"line\nbreak","n":null,"b":false,"x":1.5,"l":[1,"two"],"o":{"k":"v"}})"),
            "---\nname: \"V\"\ncreatedAt: \"c\"\nupdatedAt: \"u\"\ninputs:\n  a:\n    type: string\nsample:\n"
            "  a: \"line\\nbreak\"\n  n: null\n  b: false\n  x: 1.5\n  l: [1,\"two\"]\n  o: {\"k\":\"v\"}\n---\n\nbody" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(compose_instance_markdown("V", c.description, "body", c.inputs, c.values, "c", "u"), c.expected) << c.what;
}

// Written texts read back the same even where the format would otherwise break them.
TEST(ComposeMarkdown, HardTextsReadBack)
{
    // Both long names exceed the 1024-character limit YAML sets on implicit keys, so a plain key
    // line of that length would not read back. The # at the start of the second name also forces
    // quoting.
    std::string long_name(3000, 'k');
    std::string long_quoted_name = "#" + std::string(1500, 'q');
    InputsMap inputs = inputs_of({ { long_name, { .type = "s" } }, { long_quoted_name, { .type = "t: u" } },
        { "\xEF\xBF\xBE", { .type = "\xEF\xBF\xBF" } } });
    Json values = Json::object();
    values[long_name] = "v";
    values["x"] = Json { "\xC2\x85", "\xC2\x80", Json { { "\xE2\x80\xA8", 1 }, { long_name, 2 } } };
    // The description must keep both of its line feeds, the trailing one included.
    std::string text = compose_instance_markdown("n", "multi\nline\n", "c", inputs, values, "c", "u");
    auto instance = parse_instance_file(text, "id");
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->description, "multi\nline\n");
    EXPECT_EQ(instance->inputs, inputs);
    EXPECT_EQ(instance->values, values);
}
