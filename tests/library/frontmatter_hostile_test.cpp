#include "library/frontmatter.hpp"

#include <gtest/gtest.h>
#include <sanitizer/lsan_interface.h>

using namespace quillforge;

namespace {

// Leaks found since the last check; zero without a leak checker.
int leaks_since_start()
{
#if defined(__SANITIZE_ADDRESS__)
    return __lsan_do_recoverable_leak_check();
#else
    return 0;
#endif
}

}

// Texts that once crashed, stalled or leaked inside a YAML parser. A file in a synced library or an imported link
// can hold any of them, so each must read as an unreadable front matter: the default name, the body kept.
TEST(HostileFrontMatter, ReadsAsUnreadable)
{
    struct Case {
        char const* what;
        std::string text;
        char const* content;
    };
    std::vector<Case> const cases {
        { "a byte-order mark before a complex key", "---\n\xef\xbb\xbf? a: \t:\n---\n", "" },
        { "NEL before a complex key in YAML 1.1", "---\n%YAML 1.1\r---\r\xc2\x85? a: \t:\n---\n", "" },
        { "LS after a complex key in YAML 1.1", "---\n%YAML 1.1\r---\r?\xe2\x80\xa8 me: \t: 1\n---\nb\n", "b" },
        { "NEL after a dash in YAML 1.1", "---\n%YAML 1.1\r---\r? a: \t-\xc2\x85\n---\n", "" },
        { "a block scalar opened on the document line", "---\n--- |\nx\n\n\n\n\n\n\n \n---\n", "" },
    };
    for (auto const& c : cases) {
        auto parsed = parse_template_text(c.text);
        EXPECT_EQ(parsed.name, "Untitled") << c.what;
        EXPECT_EQ(parsed.content, c.content) << c.what;
        EXPECT_FALSE(parsed.inputs) << c.what;
        // Checked per row, with leak detection asked for by name in the build's test settings.
        EXPECT_EQ(leaks_since_start(), 0) << c.what;
    }
}

// A parser that takes quadratic time here would run for hours: the test run's own time limit catches it.
TEST(HostileFrontMatter, ABlockScalarOverManyBlankLinesIsRead)
{
    std::string text = "---\nname: |\n x" + std::string(2'000'000, '\n') + "---\nbody\n";
    auto parsed = parse_template_text(text);
    EXPECT_EQ(parsed.name, "x\n");
    EXPECT_EQ(parsed.content, "body");
}
