/*
 * Checks split_frontmatter, which cuts a text into front matter and body, against a PCRE2 regex
 * used as the reference. It also checks frontmatter_settled, which says whether a prefix already
 * decides the split. A table of hand-written cases runs both the splitter and the regex against
 * the same expectations. A random test requires the splitter to equal the regex on 20000 texts
 * built from dashes, line breaks and white-space letters. A third test cuts random texts at every
 * length: any prefix reported as settled must give the same front matter as the whole text.
 */
#include "library/frontmatter.hpp"

// PCRE2 needs the code-unit width defined before its header; 8 selects the byte-oriented API used
// on UTF-8 text.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <gtest/gtest.h>
#include <pcre2.h>
#include <random>

using namespace quillforge;

namespace {

using Split = std::optional<std::pair<std::string, std::string>>;

// The front-matter pattern run by a regex engine, with \s spelled out as the White_Space set: the reference the
// hand matcher must equal.
class ReferencePattern {
public:
    ReferencePattern()
    {
        // (?s) lets . match line feeds. After the opening --- comes a greedy white-space run, then
        // a required line feed. (.*?) lazily takes the shortest front matter that is followed by a
        // line feed and ---. Then come white space, an optional line feed, and (.*) greedily takes
        // the rest as body. The greedy run can swallow line feeds and give back only the last one.
        // That is why "---\n  \n \n---" captures " ".
        static constexpr char pattern[] = "(?s)^---[\\t\\n\\v\\f\\r \\x{85}\\x{a0}\\x{1680}\\x{2000}-\\x{200a}\\x{2028}"
                                          "\\x{2029}\\x{202f}\\x{205f}\\x{3000}]*\\n(.*?)\\n---[\\t\\n\\v\\f\\r "
                                          "\\x{85}\\x{a0}\\x{1680}\\x{2000}-\\x{200a}\\x{2028}\\x{2029}\\x{202f}"
                                          "\\x{205f}\\x{3000}]*\\n?(.*)$";
        int error = 0;
        PCRE2_SIZE offset = 0;
        // PCRE2_UTF makes the \x{...} escapes name code points and has the subject checked as
        // UTF-8. On a compile failure, offset locates the error within the pattern.
        m_code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED, PCRE2_UTF, &error, &offset, nullptr);
        if (!m_code)
            ADD_FAILURE() << "reference pattern does not compile at " << offset;
        // The match data is sized from the pattern and reused by every split call. One
        // ReferencePattern should therefore serve one caller at a time, even though split is
        // const.
        m_match = pcre2_match_data_create_from_pattern(m_code, nullptr);
    }
    ~ReferencePattern()
    {
        pcre2_match_data_free(m_match);
        pcre2_code_free(m_code);
    }

    Split split(std::string_view text) const
    {
        // Any negative result, whether no match or an error such as invalid UTF-8, becomes
        // nullopt. The offsets are in bytes.
        int rc = pcre2_match(m_code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0, m_match, nullptr);
        if (rc < 0)
            return std::nullopt;
        PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(m_match);
        // The ovector holds start/end pairs, pair n at 2n and 2n + 1. So group(1) is the front
        // matter and group(2) the body. Neither group is optional, so after a match both are set.
        auto group = [&](int n) { return std::string(text.substr(ovector[2 * n], ovector[2 * n + 1] - ovector[2 * n])); };
        return std::pair { group(1), group(2) };
    }

private:
    pcre2_code* m_code = nullptr;
    pcre2_match_data* m_match = nullptr;
};

// Converts whatever text type the pair holds into std::string. Both parts are printed in brackets,
// so empty parts and "none" stay distinct.
template<typename Text>
std::string show(std::optional<std::pair<Text, Text>> const& split)
{
    if (!split)
        return "none";
    return "[" + std::string(split->first) + "] [" + std::string(split->second) + "]";
}

}

// Each row is checked against both the splitter and the regex, so the table also guards the
// reference pattern itself.
TEST(SplitFrontmatter, Table)
{
    struct Case {
        char const* what;
        std::string text;
        Split expected;
    };
    // A byte-order mark or a blank before the dashes blocks front matter. With CR LF the front
    // matter keeps "\r", because only "\n" ends it. The body "Hello\r\n" loses its leading line
    // breaks, since only the white space right after the closing dashes is taken, and keeps its
    // trailing ones. A lazy front matter stops at the first closing line, so later dash lines stay
    // in the body.
    std::vector<Case> const cases {
        { "plain", "---\nname: \"A\"\n---\n\nHello", std::pair { "name: \"A\"", "Hello" } },
        { "no front matter", "\nHello\n", std::nullopt },
        { "blank line before the dashes", "\n---\nname: A\n---\nbody", std::nullopt },
        { "byte-order mark before the dashes", "\xEF\xBB\xBF---\na: 1\n---\nb", std::nullopt },
        { "blank before the dashes", " ---\na: 1\n---\nb", std::nullopt },
        { "no closing line", "---\na: 1\n", std::nullopt },
        { "dashes without a line feed", "---a\n---\n", std::nullopt },
        { "two dash lines with nothing between", "---\n---\nbody", std::nullopt },
        { "two dash lines then a later dash line", "---\n---\nbody\n---\nrest", std::pair { "---\nbody", "rest" } },
        { "one blank line between", "---\n\n---\nbody", std::pair { "", "body" } },
        { "blanks between the dash lines", "---\n  \n \n---\nbody", std::pair { " ", "body" } },
        { "blank lines before the front matter", "---\n\n\nname: A\n---\nb", std::pair { "name: A", "b" } },
        { "blanks after the run's last line feed stay", "---\n\n  a: 1\n---\nb", std::pair { "  a: 1", "b" } },
        { "closing line of four dashes", "---\na: 1\n---- x", std::pair { "a: 1", "- x" } },
        { "closing dashes followed by text", "---\na: 1\n---x\ny", std::pair { "a: 1", "x\ny" } },
        { "indented first body line", "---\na: 1\n---\n\n    code\n  more  ", std::pair { "a: 1", "code\n  more  " } },
        { "empty body", "---\na: 1\n---", std::pair { "a: 1", "" } },
        { "lazy front matter, greedy body", "---\na\n---\nb\n---\nc", std::pair { "a", "b\n---\nc" } },
        { "CR LF lines", "---\r\nname: A\r\n---\r\n\r\nHello\r\n", std::pair { "name: A\r", "Hello\r\n" } },
        { "Unicode white space in the opening", "--- \xC2\xA0\xE2\x80\xA8\n\xC2\x85\na\n---\nb", std::pair { "a", "b" } },
        { "NEL is white space after the closing", "---\na\n---\xC2\x85\n b", std::pair { "a", "b" } },
        { "a dash run that closes at once", "---\n\n---", std::pair { "", "" } },
    };
    ReferencePattern reference;
    for (auto const& c : cases) {
        EXPECT_EQ(show(split_frontmatter(c.text)), show(c.expected)) << c.what;
        EXPECT_EQ(show(reference.split(c.text)), show(c.expected)) << c.what << " (reference)";
    }
}

TEST(SplitFrontmatter, EqualsTheRegexOnRandomTexts)
{
    // Every fourth text starts empty instead of with "---", so texts that cannot hold front matter
    // are compared too.
    static char const* const pieces[] = { "-", "---", "\n", "\r\n", " ", "\t", "a", "\xC2\x85", "\xC2\xA0",
        "\xE2\x80\xA8", "\xE1\xA0\x8E" /* U+180E, not White_Space */ };
    // A fixed seed keeps the 20000 texts the same on every run.
    std::mt19937 random(20250131);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1), length(0, 12);
    ReferencePattern reference;
    for (int n = 0; n < 20000; ++n) {
        std::string text = n % 4 == 0 ? "" : "---";
        for (std::size_t i = length(random); i > 0; --i)
            text += pieces[piece(random)];
        // PrintToString shows the text with escapes, so control and multi-byte characters are
        // visible in a failure.
        ASSERT_EQ(show(split_frontmatter(text)), show(reference.split(text))) << testing::PrintToString(text);
    }
}

// A reader may stop at any start that is settled: the whole text splits off the same front matter, or none as well.
TEST(SplitFrontmatter, ASettledStartHasTheFrontMatterOfEveryLongerText)
{
    static char const* const pieces[] = { "-", "---", "\n", "\n---", " ", "a", "\xC2\x85", "\xE2\x80\xA8", "\xE3\x80\x80" };
    std::mt19937 random(20251217);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1), length(0, 10);
    int settled_early = 0;
    for (int n = 0; n < 5000; ++n) {
        std::string text = n % 5 == 0 ? "" : "---";
        for (std::size_t i = length(random); i > 0; --i)
            text += pieces[piece(random)];
        auto whole = split_frontmatter(text);
        // Every proper prefix is tried. A prefix reported as settled must agree with the whole
        // text on whether front matter exists and on its content; only the body may still differ.
        for (std::size_t cut = 0; cut < text.size(); ++cut) {
            std::string_view start(text.data(), cut);
            if (!frontmatter_settled(start))
                continue;
            settled_early += 1;
            auto split = split_frontmatter(start);
            ASSERT_EQ(split.has_value(), whole.has_value()) << testing::PrintToString(text) << " cut at " << cut;
            if (split) {
                ASSERT_EQ(split->first, whole->first) << testing::PrintToString(text) << " cut at " << cut;
            }
        }
    }
    // Guards against a frontmatter_settled that almost never says yes, which would let the loop
    // pass without checking anything.
    EXPECT_GT(settled_early, 1000);
    // The written layout settles with its closing line, before the body.
    EXPECT_TRUE(frontmatter_settled("---\nname: \"A\"\n---\n"));
    // A text that does not begin with dashes is settled at once, since nothing that follows can
    // give it front matter.
    EXPECT_TRUE(frontmatter_settled("# A heading"));
    // The two trailing dashes could still grow into the closing line, so this prefix is not yet
    // settled.
    EXPECT_FALSE(frontmatter_settled("---\nname: \"A\"\n--"));
}
