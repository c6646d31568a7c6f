// Whatever the writer is given, the reader gives it back: random texts built from the pieces that break naive
// YAML writers.

#include "base/unicode.hpp"
#include "library/frontmatter.hpp"
#include "library/frontmatter_writer.hpp"

#include <gtest/gtest.h>
#include <random>

using namespace quillforge;

namespace {

// A deterministic source of random test data. A fixed seed into mt19937 makes each test replay the
// same samples, so a failure reproduces. text() joins a few pieces; value() builds nested JSON;
// inputs() and values() combine them into the shapes the writers take.
class Generator {
public:
    explicit Generator(std::uint32_t seed)
        : m_random(seed)
    {
    }

    // Returns a value uniform in [0, n - 1]. Callers are expected to pass n of at least 1.
    std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(m_random); }
    // True when a draw from 0 to 99 falls below percent; chance(40), for example, is true on 40 of
    // the 100 outcomes.
    bool chance(int percent) { return below(100) < static_cast<std::size_t>(percent); }

    std::string text()
    {
        // The pieces mix YAML indicators, quote and escape characters, line breaks, and words that
        // plain YAML would read as null, booleans, numbers or dates. They also include control
        // bytes and non-ASCII byte sequences. Any of them, in any order, must still read back as
        // the same text.
        static char const* const pieces[] = { "a", "Z", "word", " ", "  ", "\t", "\n", "\r\n", "\"", "'", "\\", ":",
            ": ", " #", "#", "-", "- ", "---", "\n---\n", "?", "[", "]", "{", "}", ",", "&x", "*x", "!", "|", ">",
            "%", "@", "`", "~", "null", "true", "12", "-3.5e2", "0x1F", "0o17", ".inf", "2025-01-01", "\x01",
            "\x1B", "\x7F", "\xC2\x80", "\xC2\x85", "\xC2\x9F", "\xC2\xA0", "\xC3\xA9", "\xE2\x80\xA8",
            "\xE2\x80\xA9", "\xEF\xBB\xBF", "\xEF\xBF\xBE", "\xEF\xBF\xBF", "\xE3\x80\x80", "\xF0\x9F\x98\x80" };
        std::string out;
        // below(7) gives 0 to 6 pieces, so the empty text is produced as well.
        for (std::size_t n = below(7); n > 0; --n)
            out += pieces[below(std::size(pieces))];
        return out;
    }

    Json value(int depth = 0)
    {
        // Below depth 3 the draw covers all eight cases. At depth 3 it covers only 0 to 5, the
        // scalars, so arrays and objects nest at most three levels deep.
        switch (below(depth < 3 ? 8 : 6)) {
        case 0: return nullptr;
        case 1: return chance(50);
        // m_random() is below 2^32. Subtracting 2^31 gives a value within ±2^31. Subtracting 2^31
        // · 2^20 = 2^51 instead gives a large negative number. Both fit in int64.
        case 2: return static_cast<std::int64_t>(m_random()) - (std::int64_t(1) << 31) * (chance(50) ? 1 : 1 << 20);
        // Doubles lie within ±1e6, and one time in five they are scaled by 1e300. The product
        // stays finite because 1e306 is below the largest double.
        case 3: return std::uniform_real_distribution<double>(-1e6, 1e6)(m_random) * (chance(20) ? 1e300 : 1);
        // Two 32-bit draws form a full 64-bit unsigned value, so numbers above the int64 range are
        // exercised.
        case 4: return std::uint64_t(m_random()) << 32 | m_random();
        case 5: return text();
        case 6: {
            Json array = Json::array();
            for (std::size_t n = below(4); n > 0; --n)
                array.push_back(value(depth + 1));
            return array;
        }
        default: {
            Json object = Json::object();
            for (std::size_t n = below(4); n > 0; --n)
                object[text()] = value(depth + 1);
            return object;
        }
        }
    }

    // Builds 0 to 3 definitions with randomly present optional fields. The options list may come
    // out empty, which as_read_back accounts for.
    InputsMap inputs()
    {
        InputsMap inputs;
        for (std::size_t n = below(4); n > 0; --n) {
            InputDefinition definition { .type = text() };
            if (chance(50)) {
                Json v = value();
                // A null default reads back as no default (the YAML tests show this), so it is not
                // stored and not expected back.
                if (!v.is_null())
                    definition.default_value = v;
            }
            if (chance(50))
                definition.description = text();
            if (chance(40)) {
                std::vector<std::string> options;
                for (std::size_t k = below(4); k > 0; --k)
                    options.push_back(text());
                definition.options = std::move(options);
            }
            inputs.set(text(), std::move(definition));
        }
        return inputs;
    }

    Json values()
    {
        Json values = Json::object();
        for (std::size_t n = below(4); n > 0; --n)
            values[text()] = value();
        return values;
    }

private:
    // The one engine behind every draw, so the order of calls fixes the whole data sequence.
    std::mt19937 m_random;
};

// An empty options list is not written, so it reads back absent.
InputsMap as_read_back(InputsMap inputs)
{
    InputsMap out;
    // The loop binds copies of each entry, so resetting options changes only the entry about to be
    // stored in out.
    for (auto [name, definition] : inputs) {
        if (definition.options && definition.options->empty())
            definition.options.reset();
        out.set(name, definition);
    }
    return out;
}

}

// For templates the name must come back byte for byte, and the content must come back trimmed of
// white space, since the reader trims the body. An empty inputs map must come back absent because
// the writer omits it. ASSERT stops at the first failure and prints the written text.
TEST(FrontmatterRoundTrip, TemplatesReadBackAsWritten)
{
    Generator generate(7);
    for (int n = 0; n < 3000; ++n) {
        std::string name = generate.text(), content = generate.text();
        InputsMap inputs = generate.inputs();
        std::string text = compose_template_markdown(name, content, inputs);
        ParsedTemplate parsed = parse_template_text(text);
        ASSERT_EQ(parsed.name, name) << text;
        ASSERT_EQ(parsed.content, trim_white_space(content)) << text;
        if (inputs.empty())
            ASSERT_FALSE(parsed.inputs) << text;
        else
            ASSERT_EQ(parsed.inputs, as_read_back(inputs)) << text;
    }
}

// Variations carry every field. An empty description is expected back as absent. The created and
// updated times are expected back present even when empty. Inputs pass through as_read_back for
// the empty-options rule; values are compared whole.
TEST(FrontmatterRoundTrip, VariationsReadBackAsWritten)
{
    Generator generate(11);
    for (int n = 0; n < 3000; ++n) {
        std::string name = generate.text(), description = generate.text(), content = generate.text();
        std::string created = generate.text(), updated = generate.text();
        InputsMap inputs = generate.inputs();
        Json values = generate.values();
        std::string text = compose_instance_markdown(name, description, content, inputs, values, created, updated);
        auto instance = parse_instance_file(text, "id");
        ASSERT_TRUE(instance) << text;
        ASSERT_EQ(instance->name, name) << text;
        ASSERT_EQ(instance->description, description.empty() ? std::nullopt : std::optional(description)) << text;
        ASSERT_EQ(instance->created_at, created) << text;
        ASSERT_EQ(instance->updated_at, updated) << text;
        ASSERT_EQ(instance->content, trim_white_space(content)) << text;
        ASSERT_EQ(instance->inputs, as_read_back(inputs)) << text;
        ASSERT_EQ(instance->values, values) << text;
    }
}

// Brackets are text wherever a variation holds them: hundreds of them left open in a name, a description, a value,
// a key or an option read back as written.
TEST(FrontmatterRoundTrip, UnclosedBracketsInTextsReadBack)
{
    // Each opening run is repeated 150 times, giving 150 or 300 brackets after "a - ? ", whose
    // dash and question mark are YAML indicator characters.
    for (std::string open : { "{", "[", "{[" }) {
        std::string text = "a - ? ";
        for (int n = 0; n < 150; ++n)
            text += open;
        InputsMap inputs;
        inputs.set(text, InputDefinition { .type = "string", .description = text, .options = std::vector { text } });
        Json values = { { "k", text }, { text, "v" }, { "deep", { { "a", Json::array({ text }) } } } };
        std::string written = compose_instance_markdown(text, text, "body", inputs, values, "c", "u");
        auto instance = parse_instance_file(written, "id");
        ASSERT_TRUE(instance) << written;
        EXPECT_EQ(instance->name, text) << written;
        EXPECT_EQ(instance->description, text) << written;
        EXPECT_EQ(instance->created_at, "c") << written;
        EXPECT_EQ(instance->updated_at, "u") << written;
        // No as_read_back here: the options list holds one entry, so it is written and read back
        // as it is.
        EXPECT_EQ(instance->inputs, inputs) << written;
        EXPECT_EQ(instance->values, values) << written;
    }
}

// The listing reads only the name; for written templates and for the same texts cut or spliced at random (most of
// them then unreadable), it must find what the full reader finds.
TEST(FrontmatterRoundTrip, NameOnlyReadingAgreesWithTheFullReader)
{
    Generator generate(13);
    for (int n = 0; n < 3000; ++n) {
        std::string text = compose_template_markdown(generate.text(), generate.text(), generate.inputs());
        std::string damaged = text;
        // at lies in [0, size), so resize keeps a strict prefix and insert never lands past the
        // end. A cut may split a multi-byte sequence.
        auto at = generate.below(text.size());
        if (generate.chance(50))
            damaged.resize(at);
        else
            damaged.insert(at, generate.text());
        // Both the intact and the damaged text must give the same name from the name-only reader
        // and from the full reader.
        for (auto const& t : { text, damaged })
            ASSERT_EQ(parse_template_name(t), parse_template_text(t).name) << t;
    }
}

// A hand-written file with U+0085, U+2028 and U+2029 as bare letters everywhere (a rename or a save rewrites it)
// keeps every name, input and value through the writer.
TEST(FrontmatterRoundTrip, YamlLineBreakLettersSurviveARewrite)
{
    std::string const nel = "\xC2\x85", ls = "\xE2\x80\xA8", ps = "\xE2\x80\xA9";
    // The letters appear in a plain name before a comment, in an input name, in a plain type,
    // inside flow-list defaults and options, and as a quoted description. A rewrite has to keep
    // every one of these placements intact.
    std::string const front = "name: Weekly" + ls + "report # note" + nel + "\ninputs:\n  te" + ps + "am:\n    type: str"
        + nel + "ing\n    default: [a" + ls + "b, 1" + ps + "]\n    description: '" + nel + "'\n    options: [x" + ps
        + "y]\n";
    ParsedTemplate parsed = parse_template_text("---\n" + front + "---\nBody {{ te" + ps + "am }}\n");
    // The comment after the name is dropped, so the name ends at "report" even though NEL follows
    // the comment.
    ASSERT_EQ(parsed.name, "Weekly" + ls + "report");
    InputsMap expected;
    expected.set("te" + ps + "am",
        InputDefinition { .type = "str" + nel + "ing", .default_value = Json { "a" + ls + "b", "1" + ps },
            .description = nel, .options = std::vector { "x" + ps + "y" } });
    ASSERT_EQ(parsed.inputs, expected);
    // The parsed template goes through compose_template_markdown and back through the reader.
    // Name, content and inputs must all survive unchanged.
    ParsedTemplate again = parse_template_text(compose_template_markdown(parsed.name, parsed.content, parsed.inputs));
    EXPECT_EQ(again.name, parsed.name);
    EXPECT_EQ(again.content, parsed.content);
    EXPECT_EQ(again.inputs, expected);

    // The variation adds a created time ending in LS, and sample values holding the letters in
    // keys, in values and inside a nested flow mapping.
    auto instance = parse_instance_file("---\n" + front + "createdAt: c" + ls + "\nsample:\n  te" + ps + "am: " + nel
            + "\n  n" + ls + ": {k" + nel + ": [v" + ps + "]}\n---\n",
        "id");
    ASSERT_TRUE(instance);
    Json const values = { { "te" + ps + "am", nel }, { "n" + ls, { { "k" + nel, Json::array({ "v" + ps }) } } } };
    ASSERT_EQ(instance->values, values);
    // The rewrite passes an empty description and a new updated time "u", but keeps created_at as
    // read. Name, created time, inputs and values must all come through unchanged.
    auto rewritten = parse_instance_file(compose_instance_markdown(instance->name, "", instance->content,
                                             instance->inputs, instance->values, *instance->created_at, "u"),
        "id");
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(rewritten->name, "Weekly" + ls + "report");
    EXPECT_EQ(rewritten->created_at, "c" + ls);
    EXPECT_EQ(rewritten->inputs, expected);
    EXPECT_EQ(rewritten->values, values);
}
