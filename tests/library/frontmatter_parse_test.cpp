/*
 * Table tests for parse_template_text, parse_instance_file and trim_md_extension. Each case feeds
 * a whole file text and compares a one-line description of the result with an expected string, so
 * one EXPECT_EQ per case covers every field at once. The describe helpers print names and contents
 * through json_string and inputs through write_input_definitions_json, and mark absent inputs or a
 * missing instance with a fixed token. Most cases check fallbacks: missing or unreadable front
 * matter still yields a result with the default name "Untitled" and the trimmed body.
 */
#include "library/frontmatter.hpp"

#include <gtest/gtest.h>

using namespace quillforge;

namespace {

// Prints name and content as JSON strings and inputs as JSON, or "-" when the optional inputs is
// empty. An absent inputs map and an empty one ({}) therefore print differently, which the "an
// empty inputs mapping" case relies on.
std::string describe(ParsedTemplate const& parsed)
{
    std::string out = "name:" + json_string(parsed.name) + " content:" + json_string(parsed.content) + " inputs:";
    if (parsed.inputs)
        write_input_definitions_json(out, *parsed.inputs);
    else
        out += "-";
    return out;
}

// An absent instance prints as "none". Otherwise the whole instance goes through
// write_instance_json, so id, values and optional fields all appear in the text. Absent optional
// fields such as description and the time stamps are left out, as the unreadable-front-matter row
// shows.
std::string describe(std::optional<Instance> const& instance)
{
    if (!instance)
        return "none";
    std::string out;
    write_instance_json(out, *instance);
    return out;
}

}

TEST(ParseTemplateText, Fallbacks)
{
    struct Case {
        char const* what;
        char const* text;
        char const* expected;
    };
    // A value after a flow list that ends far to the right, continued on a much wider line: the parser's error
    // message for it draws both lines.
    std::string const wide_error
        = "---\nk: [" + std::string(600, 'a') + "]b\n " + std::string(1500, 'c') + "\n---\nb\n";
    // The expected texts follow the split rules. Front matter must start at the first byte. Two
    // dash lines with nothing between do not split, so "---\n---\nbody" is all body. A closing
    // line of four dashes matches on its first three, leaving "- x" as the body. A numeric name is
    // kept as its text, a tilde name falls back to "Untitled", and an empty quoted name stays
    // empty.
    std::vector<Case> const cases {
        { "name and body", "---\nname: \"A\"\n---\n\nHello", R"(name:"A" content:"Hello" inputs:-)" },
        { "no front matter, trimmed", "  \n Hello \n\n", R"(name:"Untitled" content:"Hello" inputs:-)" },
        { "blank line before the dashes", "\n---\nname: A\n---\nbody\n",
            R"(name:"Untitled" content:"---\nname: A\n---\nbody" inputs:-)" },
        { "two dash lines without a line between", "---\n---\nbody", R"(name:"Untitled" content:"---\n---\nbody" inputs:-)" },
        { "an empty front matter", "---\n\n---\nbody", R"(name:"Untitled" content:"body" inputs:-)" },
        { "four closing dashes", "---\nname: A\n---- x", R"(name:"A" content:"- x" inputs:-)" },
        { "indented first body line", "---\nname: A\n---\n    code", R"(name:"A" content:"code" inputs:-)" },
        { "unreadable front matter keeps the body", "---\nname: \"a\"b\"\ninputs:\n  x:\n    type: s\n---\nbody",
            R"(name:"Untitled" content:"body" inputs:-)" },
        { "a tab before an indicator after a complex key", "---\n? me: \t: !!str 11\n---\nb\n",
            R"(name:"Untitled" content:"b" inputs:-)" },
        { "an error on a token wider than the message's drawing", wide_error.c_str(),
            R"(name:"Untitled" content:"b" inputs:-)" },
        { "a tab before a block scalar is still read", "---\nname: \t|-\n  A\n---\nb",
            R"(name:"A" content:"b" inputs:-)" },
        { "a numeric name", "---\nname: 42\n---\n", R"(name:"42" content:"" inputs:-)" },
        { "a tilde name", "---\nname: ~\n---\n", R"(name:"Untitled" content:"" inputs:-)" },
        { "an empty quoted name stays empty", "---\nname: \"\"\n---\n", R"(name:"" content:"" inputs:-)" },
        { "inputs without a name", "---\ninputs:\n  x:\n    type: string\n---\nb",
            R"(name:"Untitled" content:"b" inputs:{"x":{"type":"string"}})" },
        { "an empty inputs mapping", "---\nname: A\ninputs: {}\n---\nb", R"(name:"A" content:"b" inputs:{})" },
        { "Unicode white space is trimmed from the body", "---\nname: A\n---\n\xE3\x80\x80 b \xC2\xA0\xE2\x80\xA9",
            R"(name:"A" content:"b" inputs:-)" },
        { "CR LF file", "---\r\nname: \"A\"\r\ninputs:\r\n  x:\r\n    type: string\r\n---\r\n\r\nHi\r\n",
            R"(name:"A" content:"Hi" inputs:{"x":{"type":"string"}})" },
    };
    // The what label goes into the failure message so a failing row names itself. EXPECT_EQ is
    // non-fatal, so the remaining rows still run.
    for (auto const& c : cases)
        EXPECT_EQ(describe(parse_template_text(c.text)), c.expected) << c.what;
}

// parse_instance_file returns nothing only in the row without front matter. Any front matter, even
// unreadable, gives an instance with the default name and empty inputs and values. The id passed
// in appears as the id in each row.
TEST(ParseInstanceFile, Fallbacks)
{
    struct Case {
        char const* what;
        char const* text;
        char const* expected;
    };
    std::vector<Case> const cases {
        { "no front matter is no variation", "Hello", "none" },
        { "every field",
            "---\nname: \"V\"\ndescription: \"\"\ncreatedAt: \"c\"\nupdatedAt: \"u\"\ninputs:\n  a:\n    type: string\n"
            "sample:\n  a: \"x\"\n---\n\n body \n",
            R"({"id":"v1","name":"V","description":"","content":"body","inputs":{"a":{"type":"string"}},)"
            R"("values":{"a":"x"},"createdAt":"c","updatedAt":"u"})" },
        { "unreadable front matter is still a variation", "---\nname: \"a\"b\"\ndescription: d\n---\nbody",
            R"({"id":"v1","name":"Untitled","content":"body","inputs":{},"values":{}})" },
        { "an empty front matter", "---\n\n---\n", R"({"id":"v1","name":"Untitled","content":"","inputs":{},"values":{}})" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(describe(parse_instance_file(c.text, "v1")), c.expected) << c.what;
}

// Exactly one trailing ".md" is removed: "notes.md.md" keeps its inner suffix, and ".md" alone
// becomes the empty string.
TEST(TrimMdExtension, RemovesExactlyOneSuffix)
{
    EXPECT_EQ(trim_md_extension("a.md"), "a");
    EXPECT_EQ(trim_md_extension("notes.md.md"), "notes.md");
    EXPECT_EQ(trim_md_extension(".md"), "");
}
