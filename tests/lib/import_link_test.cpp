/*
 * Checks two functions for deep links. import_template_address takes a whole link and returns the
 * decoded address to import, or nothing. is_link_argument is a quick byte-prefix test on a
 * command-line argument. The cases are tables of inputs and expected results, checked in loops
 * that print the input when a check fails.
 */
#include "lib/deep_link/import_link.hpp"

#include <gtest/gtest.h>

using namespace quillforge;

namespace {

struct LinkCase {
    char const* link;
    std::optional<std::string> address;
};

constexpr char const* plain = "https://a.example/t.md";

TEST(ImportLink, AcceptsImportLinksAndHandsOnTheDecodedAddress)
{
    // Accepted forms: the scheme in any case, any number of slashes after the colon, and any path
    // under import. Only the first url parameter counts, and empty parameters are skipped. A plus
    // becomes a space while %2B stays a plus. The value ends at the next & or #, so an undecoded ?
    // stays in the address, while encoded %26 and %23 survive decoding.
    LinkCase const cases[] = {
        { "quillforge://import?url=https://a.example/t.md", plain },
        { "QuillForge://import?url=https://a.example/t.md", plain },
        { "quillforge:import?url=https://a.example/t.md", plain },
        { "quillforge:///import?url=https://a.example/t.md", plain },
        { "quillforge:////import?url=https://a.example/t.md", plain },
        { "quillforge://import/anything?url=https://a.example/t.md", plain },
        { "quillforge://import?&&x=1&url=http://a.example/t.md&url=ftp://b.example/", "http://a.example/t.md" },
        { "quillforge://import?url=https://a.example/a+b.md", "https://a.example/a b.md" },
        { "quillforge://import?url=https://a.example/a%2Bb.md", "https://a.example/a+b.md" },
        { "quillforge://import?url=https%3A%2F%2Fa.example%2Ft.md%3Fx%3D1%26y%3D2", "https://a.example/t.md?x=1&y=2" },
        { "quillforge://import?url=https://a.example/t.md?x=1&y=2", "https://a.example/t.md?x=1" },
        { "quillforge://import?url=https://a.example/t.md#part", plain },
        { "quillforge://import?url=https://a.example/t.md%23part", "https://a.example/t.md#part" },
        { "quillforge://import?url=HTTPS://A.Example/T.md", "HTTPS://A.Example/T.md" },
        { "quillforge://import?url=https://a.example/%FF", "https://a.example/\xEF\xBF\xBD" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(import_template_address(c.link), c.address) << c.link;
}

TEST(ImportLink, DropsEverythingElse)
{
    // Refused: another scheme, IMPORT in capitals, another command, extra path after import
    // without slashes, a missing, empty or keyless url, a key in capitals, a first url that is not
    // http or https even when a later one is, relative or schemeless addresses, and an address
    // with no host.
    char const* const refused[] = {
        "not a link",
        "https://import?url=https://a.example/t.md",
        "quillforge://IMPORT?url=https://a.example/t.md",
        "quillforge://export?url=https://a.example/t.md",
        "quillforge:import/more?url=https://a.example/t.md",
        "quillforge://",
        "quillforge://import",
        "quillforge://import?url=",
        "quillforge://import?url",
        "quillforge://import?URL=https://a.example/t.md",
        "quillforge://import?url=ftp://a.example/t.md&url=https://a.example/t.md",
        "quillforge://import?url=/t.md",
        "quillforge://import?url=a.example/t.md",
        "quillforge://import?url=javascript:alert(1)",
        "quillforge://import?url=https://",
    };
    for (auto const* link : refused)
        EXPECT_EQ(import_template_address(link), std::nullopt) << link;
}

TEST(LinkArgument, TakesOnlyArgumentsThatBeginWithTheSchemeAsWritten)
{
    struct ArgumentCase {
        char const* argument;
        bool link;
    };
    ArgumentCase const cases[] = {
        { "quillforge://import?url=https://a.example/t.md", true },
        // Refused later, when it is handled: the test looks at nothing past "://".
        { "quillforge://", true },
        { "quillforge:///import?url=https://a.example/t.md", true },
        // Bytes compared: capitals, a missing "//" and anything before the scheme all fail.
        { "QUILLFORGE://import?url=https://a.example/t.md", false },
        { "Quillforge://import?url=https://a.example/t.md", false },
        { "quillforge:import?url=https://a.example/t.md", false },
        { "quillforge:/import?url=https://a.example/t.md", false },
        { " quillforge://import?url=https://a.example/t.md", false },
        { "quillforgex://import?url=https://a.example/t.md", false },
        { "/usr/bin/quillforge", false },
        { "--automation", false },
        { "", false },
    };
    // Unlike import_template_address, this check is case-sensitive and needs both slashes, so some
    // links accepted above are not link arguments.
    for (auto const& c : cases)
        EXPECT_EQ(is_link_argument(c.argument), c.link) << c.argument;
}

}
