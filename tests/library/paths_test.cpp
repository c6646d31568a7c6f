/*
 * Tests the naming and path helpers. `sanitize_name` turns a display name into a folder id.
 * `validate_path` joins id components under a root, refusing components that could leave it.
 * `require_root_folder` reads the stored root or fails when none is set.
 */
#include "library/paths.hpp"
#include "library/root_folder.hpp"
#include "library/sanitize_name.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

using namespace quillforge;

namespace {

std::string repeat(std::string_view piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

}

TEST(SanitizeNameTest, MakesIdsFromDisplayNames)
{
    struct Case {
        std::string name;
        std::string id;
    };
    // In these cases ids are lowercased with context, so Greek final sigma becomes ς. Control
    // characters and <>:"/\|?* are removed. Each run of Unicode White_Space, counted after
    // removal, becomes one "-", and the ends are not trimmed. Length is capped at 100 code points
    // after lowercasing: 100 × İ lowercases to 100 pairs of "i" plus a combining dot, which is 200
    // code points cut to 50 pairs. 120 × 日 keeps 100 characters, which is 300 bytes.
    Case const cases[] = {
        { "My Notes", "my-notes" },
        { "???", "" },
        { "\t\t", "" },
        { "   ", "-" },
        { " Both Ends ", "-both-ends-" },
        { "a | b", "a-b" },
        { "a\x01 \x02 b", "a-b" },
        { "a<b>c:d\"e/f\\g|h?i*j", "abcdefghij" },
        { "line\nbreak\r\ttab", "linebreaktab" },
        { "no\xC2\xA0" "break\xE3\x80\x80" "ideographic\xE2\x80\xA8line", "no-break-ideographic-line" },
        { "zero\xE2\x80\x8Bwidth", "zero\xE2\x80\x8Bwidth" }, // U+200B is not White_Space
        { "\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3", "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82" },
        { "Ends...", "ends..." },
        { ".Hidden", ".hidden" },
        { repeat("A", 150), repeat("a", 100) },
        { repeat("\xC4\xB0", 100), repeat("i\xCC\x87", 50) },
        { repeat("\xE6\x97\xA5", 120), repeat("\xE6\x97\xA5", 100) },
    };
    for (auto const& c : cases)
        EXPECT_EQ(sanitize_name(c.name), c.id) << c.name;
}

TEST(ValidatePathTest, JoinsSafeComponentsUnderTheRoot)
{
    EXPECT_EQ(validate_path("/lib", { "g" }).value(), "/lib/g");
    EXPECT_EQ(validate_path("/lib/", { "g", "t", "template.md" }).value(), "/lib/g/t/template.md");
    EXPECT_EQ(validate_path("relative", { "g", ".hidden" }).value(), "relative/g/.hidden");
    EXPECT_EQ(validate_path("/", { "g" }).value(), "/g");

    struct Refusal {
        std::string_view root;
        std::initializer_list<std::string_view> components;
        char const* error;
    };
    constexpr auto dangerous = "Invalid path: Dangerous characters detected";
    // Components are checked before the root, so an empty root with ".." reports dangerous
    // characters rather than traversal. Any ".." substring is refused, not only a whole "..".
    Refusal const refusals[] = {
        { "/lib", { "" }, dangerous },
        { "/lib", { "." }, dangerous },
        { "/lib", { ".." }, dangerous },
        { "/lib", { "a..b" }, dangerous },
        { "/lib", { "ends..." }, dangerous },
        { "/lib", { "g", "a/b" }, dangerous },
        { "/lib", { "g", "t", "a\\b" }, dangerous },
        { "/lib", { "g", std::string_view("a\0b", 3) }, dangerous },
        { "", { "..", "g" }, dangerous },
        { "", { "g" }, "Invalid path: Path traversal detected" },
        { "", { "g", "t", "template.md" }, "Invalid path: Path traversal detected" },
    };
    for (auto const& r : refusals) {
        auto refused = validate_path(r.root, r.components);
        ASSERT_FALSE(refused) << *r.components.begin();
        EXPECT_EQ(refused.error().message, r.error) << *r.components.begin();
    }
}

class RequireRootFolderTest : public quillforge::testing::TempHomeTest {};

TEST_F(RequireRootFolderTest, AnyStoredTextIsTheRoot)
{
    auto none = require_root_folder(settings_location());
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().message, "No root folder selected");

    ASSERT_TRUE(set_root_folder(settings_location(), ""));
    // Any stored text counts as a root, even an empty string.
    EXPECT_EQ(require_root_folder(settings_location()).value(), "");
}
