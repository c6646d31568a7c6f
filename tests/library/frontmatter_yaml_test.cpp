/*
 * Pins how the YAML readers behind front matter turn text into records.
 * read_template_frontmatter_yaml and read_instance_frontmatter_yaml return nothing for an
 * unreadable text; otherwise they return an optional field per known key. describe prints each
 * field as JSON, or "-" when absent, so one expected string covers presence, text and structure.
 * The tables cover document rules, text fields, keys, inputs, defaults, options, aliases, YAML 1.2
 * constructs, readings that follow YAML 1.1, and line-break letters read as content. They also
 * cover read_plain_template_name, which must agree with the full reader wherever it answers.
 */
#include "library/frontmatter_yaml.hpp"

#include <gtest/gtest.h>

using namespace quillforge;

namespace {

// Template front matter has only a name and inputs. A missing record prints "unreadable", which
// stays distinct from a record whose fields are all absent.
std::string describe(std::optional<TemplateFrontmatter> const& fm)
{
    if (!fm)
        return "unreadable";
    std::string out = "name:" + (fm->name ? json_string(*fm->name) : "-") + " inputs:";
    if (fm->inputs)
        write_input_definitions_json(out, *fm->inputs);
    else
        out += "-";
    return out;
}

// Absent optional texts print "-" and present ones print as JSON strings, so an empty description
// ("") is distinguishable from none.
std::string describe(std::optional<InstanceFrontmatter> const& fm)
{
    if (!fm)
        return "unreadable";
    auto text = [](std::optional<std::string> const& t) { return t ? json_string(*t) : std::string("-"); };
    std::string out = "name:" + text(fm->name) + " description:" + text(fm->description) + " createdAt:"
        + text(fm->created_at) + " updatedAt:" + text(fm->updated_at) + " inputs:";
    if (fm->inputs)
        write_input_definitions_json(out, *fm->inputs);
    else
        out += "-";
    // sample goes through to_json_text, so number kinds are visible: a float keeps its decimal
    // point (1500.0) and an integer does not.
    out += " sample:" + (fm->sample ? to_json_text(*fm->sample) : "-");
    return out;
}

struct Case {
    char const* what;
    char const* yaml;
    char const* expected;
};

}

// A single invalid input, a duplicate known key or a badly typed field makes the whole record
// unreadable, not just that field. Unknown keys are skipped whatever their value, both at the top
// and inside an input.
TEST(TemplateFrontmatterYaml, Rules)
{
    // Only a mapping, or an empty or comment-only text, is readable. Any other top-level node, a
    // second document, or text after "..." is unreadable. Text fields keep a scalar as written, so
    // 42, true, 0x1F and dates stay strings. A null spelling (~, empty, NULL) makes the field
    // absent unless it is quoted or tagged with !!str or !.
    std::vector<Case> const cases {
        // The document
        { "empty text is an empty mapping", "", "name:- inputs:-" },
        { "blank lines and comments only", "\n  # just a note\n\n", "name:- inputs:-" },
        { "an explicit empty document", "---\n", "name:- inputs:-" },
        { "a single word", "hello", "unreadable" },
        { "a list", "- a\n- b", "unreadable" },
        { "a tilde", "~", "unreadable" },
        { "the word null", "null", "unreadable" },
        { "a quoted empty text", "\"\"", "unreadable" },
        { "two documents", "name: A\n---\nname: B", "unreadable" },
        { "a document end marker", "name: A\n...\n", "name:\"A\" inputs:-" },
        { "a syntax error", "name: [A", "unreadable" },
        { "a syntax error after the document", "name: A\n...\n]", "unreadable" },
        { "a tab after the colon", "name:\tA", "name:\"A\" inputs:-" },
        { "CR LF line ends", "name: A\r\ninputs:\r\n  x:\r\n    type: string\r", "name:\"A\" inputs:{\"x\":{\"type\":\"string\"}}" },
        // Text fields take the scalar as written
        { "double-quoted with escapes", R"(name: "a\"b\\c\nd\te\u00e9\x41")", "name:\"a\\\"b\\\\c\\nd\\teéA\" inputs:-" },
        { "single-quoted", "name: 'it''s'", "name:\"it's\" inputs:-" },
        { "a number stays its text", "name: 42", "name:\"42\" inputs:-" },
        { "true stays its text", "name: true", "name:\"true\" inputs:-" },
        { "hex stays its text", "name: 0x1F", "name:\"0x1F\" inputs:-" },
        { "a date stays its text", "name: 2025-01-01", "name:\"2025-01-01\" inputs:-" },
        { "a float stays its text", "name: 1.50", "name:\"1.50\" inputs:-" },
        { "a plain scalar over two lines folds", "name: a\n  b", "name:\"a b\" inputs:-" },
        { "a literal block", "name: |\n  a\n  b\n", "name:\"a\\nb\\n\" inputs:-" },
        { "empty name stays empty", "name: ''", "name:\"\" inputs:-" },
        { "a tilde name is absent", "name: ~", "name:- inputs:-" },
        { "an empty name value is absent", "name:", "name:- inputs:-" },
        { "Null in another spelling is absent", "name: NULL", "name:- inputs:-" },
        { "a quoted null is a text", "name: 'null'", "name:\"null\" inputs:-" },
        { "!!str keeps a tilde as text", "name: !!str ~", "name:\"~\" inputs:-" },
        { "the non-specific tag keeps a tilde as text", "name: ! ~", "name:\"~\" inputs:-" },
        { "a one-item list as name", "name: [A]", "unreadable" },
        { "a mapping as name", "name: {a: 1}", "unreadable" },
        { "a double-quoted name holding a bare quote", "name: \"a\"b\"", "unreadable" },
        // Keys
        { "unknown keys are skipped with any value", "tags: [a, {b: c}]\nname: A\nextra: {x: [1]}", "name:\"A\" inputs:-" },
        { "a record key given twice", "name: A\nname: B", "unreadable" },
        { "a quoted key is the same key", "name: A\n\"name\": B", "unreadable" },
        { "keys are case-sensitive", "Name: A", "name:- inputs:-" },
        { "a key that is a list", "[a]: 1", "unreadable" },
        // Inputs
        { "inputs left empty are absent", "inputs:", "name:- inputs:-" },
        { "an empty inputs mapping is present", "inputs: {}", "name:- inputs:{}" },
        { "inputs as a list", "inputs: [a]", "unreadable" },
        { "inputs present without a name", "inputs:\n  x:\n    type: string", "name:- inputs:{\"x\":{\"type\":\"string\"}}" },
        { "an input without a type loses everything", "name: A\ninputs:\n  x:\n    default: 1", "unreadable" },
        { "an input with an empty value", "name: A\ninputs:\n  x:", "unreadable" },
        { "an input that is a tilde", "inputs:\n  x: ~", "unreadable" },
        { "one bad input among good ones", "inputs:\n  a: {type: s}\n  b: {type: [s]}\n  c: {type: s}", "unreadable" },
        { "a tilde type is a text", "inputs:\n  x:\n    type: ~", "name:- inputs:{\"x\":{\"type\":\"~\"}}" },
        { "an empty type is a text", "inputs:\n  x:\n    type:", "name:- inputs:{\"x\":{\"type\":\"\"}}" },
        { "a numeric type is a text", "inputs:\n  x: {type: 12}", "name:- inputs:{\"x\":{\"type\":\"12\"}}" },
        { "type given twice", "inputs:\n  x: {type: a, type: b}", "unreadable" },
        { "an input name given twice keeps its place and the later definition",
            "inputs:\n  a: {type: one}\n  b: {type: s}\n  a: {type: two}",
            "name:- inputs:{\"a\":{\"type\":\"two\"},\"b\":{\"type\":\"s\"}}" },
        { "input names are texts as written", "inputs:\n  12: {type: s}\n  true: {type: s}\n  ~: {type: s}",
            "name:- inputs:{\"12\":{\"type\":\"s\"},\"true\":{\"type\":\"s\"},\"~\":{\"type\":\"s\"}}" },
        { "unknown input keys are skipped", "inputs:\n  x: {type: s, placeholder: [1, 2]}", "name:- inputs:{\"x\":{\"type\":\"s\"}}" },
        // Defaults
        { "null, tilde and empty defaults are absent", "inputs:\n  a: {type: s, default: null}\n  b: {type: s, default: ~}\n  c: {type: s, default: }",
            "name:- inputs:{\"a\":{\"type\":\"s\"},\"b\":{\"type\":\"s\"},\"c\":{\"type\":\"s\"}}" },
        // A default that is JSON null means none, so it must not come back as a kept null the writer cannot store.
        { "infinite and not-a-number defaults are absent", "inputs:\n  a: {type: s, default: 1e9995}\n  b: {type: s, default: -.inf}\n  c: {type: s, default: .NaN}",
            "name:- inputs:{\"a\":{\"type\":\"s\"},\"b\":{\"type\":\"s\"},\"c\":{\"type\":\"s\"}}" },
        { "a quoted 5 is a string", "inputs:\n  a: {type: s, default: '5'}", "name:- inputs:{\"a\":{\"type\":\"s\",\"default\":\"5\"}}" },
        { "an unquoted 5 is a number", "inputs:\n  a: {type: s, default: 5}", "name:- inputs:{\"a\":{\"type\":\"s\",\"default\":5}}" },
        { "a flow list gives an array of strings", "inputs:\n  a: {type: s, default: [x, y]}",
            "name:- inputs:{\"a\":{\"type\":\"s\",\"default\":[\"x\",\"y\"]}}" },
        { "a flow mapping gives an object", "inputs:\n  a:\n    type: s\n    default: {k: 1, 2: [true]}",
            "name:- inputs:{\"a\":{\"type\":\"s\",\"default\":{\"k\":1,\"2\":[true]}}}" },
        { "compact JSON reads back", "inputs:\n  a:\n    type: s\n    default: {\"k\":[1,\"x\",null],\"m\":{}}",
            "name:- inputs:{\"a\":{\"type\":\"s\",\"default\":{\"k\":[1,\"x\",null],\"m\":{}}}}" },
        { "a block sequence default", "inputs:\n  a:\n    type: s\n    default:\n      - 1\n      - b",
            "name:- inputs:{\"a\":{\"type\":\"s\",\"default\":[1,\"b\"]}}" },
        { "a mapping key that is a list inside a default", "inputs:\n  a:\n    type: s\n    default: {[1]: 2}", "unreadable" },
        // Descriptions and options
        { "an empty quoted description stays", "inputs:\n  a: {type: s, description: ''}",
            "name:- inputs:{\"a\":{\"type\":\"s\",\"description\":\"\"}}" },
        { "a description as a list", "inputs:\n  a: {type: s, description: [d]}", "unreadable" },
        { "options as texts as written", "inputs:\n  a: {type: enum, options: [a, 1, true]}",
            "name:- inputs:{\"a\":{\"type\":\"enum\",\"options\":[\"a\",\"1\",\"true\"]}}" },
        { "options as a single word", "inputs:\n  a: {type: enum, options: a}", "unreadable" },
        { "options left empty are absent", "inputs:\n  a:\n    type: enum\n    options:", "name:- inputs:{\"a\":{\"type\":\"enum\"}}" },
        { "an empty options list is present", "inputs:\n  a: {type: enum, options: []}",
            "name:- inputs:{\"a\":{\"type\":\"enum\",\"options\":[]}}" },
        { "a nested list among the options", "inputs:\n  a: {type: enum, options: [a, [b]]}", "unreadable" },
        // Anchors and aliases
        { "aliases are followed",
            "inputs:\n  a: &def {type: enum, options: &opts [x, y]}\n  b: *def\n  c: {type: s, default: *opts}",
            "name:- inputs:{\"a\":{\"type\":\"enum\",\"options\":[\"x\",\"y\"]},\"b\":{\"type\":\"enum\",\"options\":"
            "[\"x\",\"y\"]},\"c\":{\"type\":\"s\",\"default\":[\"x\",\"y\"]}}" },
        { "an alias to a scalar as name", "x: &n Hello\nname: *n", "name:\"Hello\" inputs:-" },
        { "an unknown alias", "name: *nothing", "unreadable" },
        { "an alias inside its own anchor", "x: &a [*a]", "unreadable" },
    };
    // Through describe, an input's fields print in the order type, default, description, options,
    // whatever order the YAML gave them. The YAML source follows the label in a failure message.
    for (auto const& c : cases)
        EXPECT_EQ(describe(read_template_frontmatter_yaml(c.yaml)), c.expected) << c.what << "\n" << c.yaml;
}

// Instance front matter adds description, the two time stamps and sample. Sample values follow the
// YAML core schema. Case variants of null and of the booleans are recognized. Hex and octal
// integers, and floats with a leading dot or a plus sign, become numbers. "yes" and dates stay
// strings. Infinities and NaN become null, since JSON cannot hold them.
TEST(InstanceFrontmatterYaml, Rules)
{
    // 18446744073709551615 is the uint64 maximum and -9223372036854775808 the int64 minimum; both
    // stay exact. One past either becomes the nearest double. 0x10000000000000000 is 2^64.
    // 0o2000000000000000000001 is 2 · 8^21 + 1 = 2^64 + 1, which rounds to the same double.
    std::vector<Case> const cases {
        { "every field", "name: \"N\"\ndescription: \"D\"\ncreatedAt: \"2025-01-01T00:00:00.000Z\"\n"
                         "updatedAt: 2025-01-02\ninputs:\n  a:\n    type: string\nsample:\n  a: \"x\"",
            "name:\"N\" description:\"D\" createdAt:\"2025-01-01T00:00:00.000Z\" updatedAt:\"2025-01-02\" "
            "inputs:{\"a\":{\"type\":\"string\"}} sample:{\"a\":\"x\"}" },
        { "nothing", "", "name:- description:- createdAt:- updatedAt:- inputs:- sample:-" },
        { "an empty description stays", "description: \"\"", "name:- description:\"\" createdAt:- updatedAt:- inputs:- sample:-" },
        { "sample left empty is absent", "sample:", "name:- description:- createdAt:- updatedAt:- inputs:- sample:-" },
        { "sample values by the core schema",
            "sample:\n  e:\n  t: ~\n  n: Null\n  b: True\n  f: FALSE\n  i: -12\n  h: 0x1F\n  o: 0o17\n  x: 1.5e3\n"
            "  d: .5\n  p: +7\n  inf: -.inf\n  nan: .NaN\n  s: 2025-01-01\n  q: \"12\"\n  y: yes\n  l: [1, [2, {k: v}]]",
            "name:- description:- createdAt:- updatedAt:- inputs:- sample:{\"e\":null,\"t\":null,\"n\":null,\"b\":true,"
            "\"f\":false,\"i\":-12,\"h\":31,\"o\":15,\"x\":1500.0,\"d\":0.5,\"p\":7,\"inf\":null,\"nan\":null,"
            "\"s\":\"2025-01-01\",\"q\":\"12\",\"y\":\"yes\",\"l\":[1,[2,{\"k\":\"v\"}]]}" },
        // Past 64 bits an integer becomes the nearest float; at the edges it stays exact.
        { "integers at and past 64 bits",
            "sample:\n  max: 18446744073709551615\n  min: -9223372036854775808\n  big: 18446744073709551616\n"
            "  neg: -9223372036854775809\n  hex: 0x10000000000000000\n  oct: 0o2000000000000000000001",
            "name:- description:- createdAt:- updatedAt:- inputs:- sample:{\"max\":18446744073709551615,"
            "\"min\":-9223372036854775808,\"big\":1.8446744073709552e+19,\"neg\":-9.223372036854776e+18,"
            "\"hex\":1.8446744073709552e+19,\"oct\":1.8446744073709552e+19}" },
        { "a float too large is infinite, so null", "sample:\n  a: 1e999",
            "name:- description:- createdAt:- updatedAt:- inputs:- sample:{\"a\":null}" },
        { "a sample key given twice keeps its place", "sample:\n  a: 1\n  b: 2\n  a: 3",
            "name:- description:- createdAt:- updatedAt:- inputs:- sample:{\"a\":3,\"b\":2}" },
        { "sample as a list", "sample: [1]", "unreadable" },
        { "a sample key that is a mapping", "sample:\n  ? {a: 1}\n  : 2", "unreadable" },
        { "createdAt given twice", "createdAt: a\ncreatedAt: b", "unreadable" },
        { "a time stamp as a list", "updatedAt: [a]", "unreadable" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(describe(read_instance_frontmatter_yaml(c.yaml)), c.expected) << c.what << "\n" << c.yaml;
}

// Valid YAML 1.2 that a variation's values and an input's default must read as the standard says. In each value a
// line feed starts a line indented under the key, so one text serves both places.
TEST(FrontmatterYaml, StandardConstructsInValuesAndDefaults)
{
    struct ValueCase {
        char const* what;
        char const* value;
        char const* json;
    };
    // Fourteen quotes in a single-quoted scalar are the opening quote, six doubled quotes and the
    // closing quote, giving six quotes of text. In the folded row, an empty line becomes one line
    // feed, a single line break becomes one blank, and blanks around the breaks are dropped. The
    // blank right after the opening quote stays.
    std::vector<ValueCase> const cases {
        { "a tab after a mapping colon", "\nkey:\tvalue", R"({"key":"value"})" },
        { "a kept block scalar whose last line holds only blanks", " |+\na\n", R"("a\n")" },
        { "an empty block scalar ending the text", " >\n", R"("")" },
        { "a run of quote escapes in a flow scalar", " ['''''''''''''']", R"(["''''''"])" },
        { "a single-quoted scalar folded over lines", " [' 1st ''x''\n\n 2nd \n\t3rd ', 'a\n ,''''w']",
            R"([" 1st 'x'\n2nd 3rd ","a ,''w"])" },
    };
    // indented inserts the indent after each line feed, so a value written flush left lands under
    // its key. With four blanks, " |+\na\n" becomes the sample text "sample:\n  x: |+\n    a\n
    // ".
    auto indented = [](std::string_view value, std::string_view indent) {
        std::string out;
        for (char c : value) {
            out.push_back(c);
            if (c == '\n')
                out += indent;
        }
        return out;
    };
    for (auto const& c : cases) {
        // Four blanks nest a sample value under x, and six nest a default under default. The same
        // value must give the same JSON in both places.
        std::string sample = "sample:\n  x:" + indented(c.value, "    ");
        auto instance = read_instance_frontmatter_yaml(sample);
        ASSERT_TRUE(instance && instance->sample) << c.what << "\n" << sample;
        EXPECT_EQ(to_json_text((*instance->sample)["x"]), c.json) << c.what << "\n" << sample;

        std::string input = "name: A\ninputs:\n  x:\n    type: s\n    default:" + indented(c.value, "      ");
        auto tmpl = read_template_frontmatter_yaml(input);
        ASSERT_TRUE(tmpl && tmpl->inputs) << c.what << "\n" << input;
        // The default is compared by its JSON text, so a string and a number with the same digits
        // count as different.
        EXPECT_EQ(to_json_text(*tmpl->inputs->find("x")->default_value), c.json) << c.what << "\n" << input;
    }
}

// YAML 1.2 texts the parser reads as YAML 1.1 did, or refuses. None of them is a layout the writer uses.
TEST(FrontmatterYaml, Yaml12EdgeCasesReadAsTheParserDoes)
{
    struct Case {
        char const* what;
        char const* yaml;
        char const* expected;
    };
    // These rows show the parser's actual readings. [?x] is a one-entry mapping whose value is
    // null. In [&an:chor value] the anchor name stops at the colon, so an empty key gets the value
    // "chor value". An anchor name outside ASCII, or a reserved directive, makes the text
    // unreadable.
    std::vector<Case> const cases {
        { "a tab after a sequence dash", "sample:\n  x:\n    -\t-1", "unreadable" },
        { "a flow mapping's colon on the next line", "sample:\n  x: {\"foo\"\n    : bar}", "unreadable" },
        { "a plain scalar starting with a colon in a flow sequence", "sample:\n  x: [:x]", "unreadable" },
        { "a question mark starting a flow sequence entry is a key", "sample:\n  x: [?x]", R"({"x":[{"x":null}]})" },
        { "an anchor name ends at a colon", "sample:\n  x: [&an:chor value]", R"({"x":[{"":"chor value"}]})" },
        { "an anchor name outside ASCII", "sample:\n  x: [&\xF0\x9F\x98\x81 a, *\xF0\x9F\x98\x81]",
            "unreadable" },
        { "a reserved directive", "%FOO bar\n---\nsample:\n  x: 1", "unreadable" },
    };
    for (auto const& c : cases) {
        auto instance = read_instance_frontmatter_yaml(c.yaml);
        // Three outcomes: "unreadable", "-" when the record has no sample, or the sample as JSON
        // text.
        std::string got = !instance ? "unreadable" : instance->sample ? to_json_text(*instance->sample) : "-";
        EXPECT_EQ(got, c.expected) << c.what << "\n" << c.yaml;
    }
}

// Adjacent-literal pasting lets the three letters sit inside the case strings; the macros are
// undefined after the test.
#define NEL "\xC2\x85"
#define LS "\xE2\x80\xA8"
#define PS "\xE2\x80\xA9"

// YAML 1.2 reads U+0085, U+2028 and U+2029 as content like any letter: in every style of scalar, in keys and in
// comments, and in a YAML 1.1 document too. Where a letter makes a text unreadable, so does each of them.
TEST(FrontmatterYaml, Yaml11LineBreaksAreContent)
{
    // In plain scalars, comments and keys the letters are ordinary characters. A comment still
    // ends only at the line feed, so "A # note" NEL "more" gives the name "A". A plain value keeps
    // a trailing LS before blanks. The escapes \L, \N and \P give LS, NEL and PS. In the failing
    // rows a letter sits where a blank or line break is needed.
    std::vector<Case> const cases {
        { "a plain name", "name: Line" LS "sep", "name:\"Line" LS "sep\"" },
        { "a comment", "name: A # note" NEL "more\ndescription: d", "name:\"A\" description:\"d\"" },
        { "a comment after a type", "name: \"Weekly report\"\ninputs:\n  team:\n    type: string # note" LS "more",
            "name:\"Weekly report\" inputs:{\"team\":{\"type\":\"string\"}}" },
        { "double quotes, not folded", "name: \"a" NEL "b\"", "name:\"a" NEL "b\"" },
        { "a literal block", "name: |\n  one" PS "two\n", "name:\"one" PS "two\\n\"" },
        { "a folded block", "description: >\n  one" LS "two\n  three\n", "description:\"one" LS "two three\\n\"" },
        { "single quotes", "name: 'a" PS "b'", "name:\"a" PS "b\"" },
        { "ending a plain scalar, before blanks", "name: A" LS " \ncreatedAt: 2025" PS,
            "name:\"A" LS "\" createdAt:\"2025" PS "\"" },
        { "an input name and a type", "inputs:\n  x" NEL "y:\n    type: enum" PS,
            "inputs:{\"x" NEL "y\":{\"type\":\"enum" PS "\"}}" },
        { "options, a description and a default",
            "inputs:\n  x:\n    type: enum\n    options: [a" LS "b, \"c" NEL "d\"]\n    description: \"" LS "\"\n"
            "    default: 1" LS,
            "inputs:{\"x\":{\"type\":\"enum\",\"default\":\"1" LS "\",\"description\":\"" LS "\",\"options\":[\"a" LS
            "b\",\"c" NEL "d\"]}}" },
        { "sample keys and values", "sample:\n  a" LS "b: 1\n  x: " LS "\n  y: a:" PS "b\n  z: {q: [" NEL "]}",
            "sample:{\"a" LS "b\":1,\"x\":\"" LS "\",\"y\":\"a:" PS "b\",\"z\":{\"q\":[\"" NEL "\"]}}" },
        { "a plain scalar over two lines", "sample:\n  x: a\n   " LS "b", "sample:{\"x\":\"a " LS "b\"}" },
        { "a key after the indentation", "sample:\n  x: a\n  " LS "y: b", "sample:{\"x\":\"a\",\"" LS "y\":\"b\"}" },
        { "a YAML 1.1 document", "%YAML 1.1\n---\nname: a" NEL "b", "name:\"a" NEL "b\"" },
        // Escapes give the three as before; the letters that carry them through the parser stay themselves.
        { "escapes and stand-in letters", "name: \"a\\Lb\\Nc\\Pd\\uE000\\u00C0" LS "\\u00C1\"\n"
            "description: \xEE\x80\x80" PS "\xC3\x80",
            "name:\"a" LS "b" NEL "c" PS "d\xEE\x80\x80\xC3\x80" LS "\xC3\x81\" description:\"\xEE\x80\x80" PS
            "\xC3\x80\"" },
        { "a line holding only a line separator", "name: A\n" LS "\ndescription: d", "unreadable" },
        { "after a colon without a blank", "name:" LS "A", "unreadable" },
        { "after a sequence dash", "sample:\n  x:\n  -" LS "1", "unreadable" },
        { "after a block scalar's indicator", "name: |" LS "\n  x", "unreadable" },
        { "in an unclosed flow list", "name: [a" LS, "unreadable" },
    };
    // Only the fields a row reads.
    auto present = [](std::string text) {
        // Each absent marker is removed once, together with the blank that separates it. "name:- "
        // carries its blank after it because name prints first.
        for (std::string_view absent : { " description:-", " createdAt:-", " updatedAt:-", " inputs:-", " sample:-",
                 "name:- " })
            if (auto at = text.find(absent); at != std::string::npos)
                text.erase(at, absent.size());
        return text;
    };
    for (auto const& c : cases)
        EXPECT_EQ(present(describe(read_instance_frontmatter_yaml(c.yaml))), c.expected) << c.what << "\n" << c.yaml;
}

#undef NEL
#undef LS
#undef PS

// The listing's reading without a parser takes only the writer's plain layout and leaves everything else to the
// parser (none), whose answer it must equal wherever it does answer.
TEST(FrontmatterYaml, PlainLayoutNamesWithoutTheParser)
{
    struct PlainCase {
        char const* what;
        char const* yaml;
        std::optional<std::optional<std::string>> name;
    };
    using Name = std::optional<std::string>;
    // The nested optional has three states. An outer nullopt means the plain reader declines and
    // leaves the text to the parser. Name() means it read the plain layout and found no name.
    // Name(value) is the name it found. Any tab, comment, CR, escape, unknown key, non-JSON
    // default or three-space indent makes it decline.
    std::vector<PlainCase> const cases {
        { "the writer's layout", "name: \"Weekly report\"\ninputs:\n  topic:\n    type: string\n    default: 3\n"
                                 "    description: \"Wh\xC3\xA4t\"\n    options: [\"a\",\"b\"]\n  tone:\n    type: enum",
            Name("Weekly report") },
        { "no name", "inputs:\n  x:\n    type: s", Name() },
        { "an empty name", "name: \"\"", Name("") },
        { "an escape in the name", "name: \"a\\\"b\"", std::nullopt },
        { "a name holding a bare quote", "name: \"a\"b\"", std::nullopt },
        { "a plain name", "name: A", std::nullopt },
        { "a comment", "name: \"A\" # note", std::nullopt },
        { "a tab", "name:\t\"A\"", std::nullopt },
        { "CR LF", "name: \"A\"\r", std::nullopt },
        { "a line separator in the name", "name: \"a\xE2\x80\xA8z\"", std::nullopt },
        { "name twice", "name: \"A\"\nname: \"B\"", std::nullopt },
        { "an unknown key", "name: \"A\"\ntags: [x]", std::nullopt },
        { "an input without a type", "name: \"A\"\ninputs:\n  x:\n    default: 1", std::nullopt },
        { "an input left empty", "name: \"A\"\ninputs:\n  x:", std::nullopt },
        { "a field twice", "inputs:\n  x:\n    type: a\n    type: b", std::nullopt },
        { "a default that is a list", "inputs:\n  x:\n    type: a\n    default: [1]", std::nullopt },
        { "an input name with a blank", "inputs:\n  a b:\n    type: s", std::nullopt },
        { "deeper indentation", "inputs:\n   x:\n      type: s", std::nullopt },
    };
    // Each row first checks the plain reader's three-state answer exactly. The full parser is
    // consulted only where the plain reader answered, and its name must match.
    for (auto const& c : cases) {
        EXPECT_EQ(read_plain_template_name(c.yaml), c.name) << c.what;
        if (c.name) {
            auto full = read_template_frontmatter_yaml(c.yaml);
            ASSERT_TRUE(full) << c.what;
            EXPECT_EQ(full->name, *c.name) << c.what;
        }
    }
}
