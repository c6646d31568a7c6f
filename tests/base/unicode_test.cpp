#include "base/unicode.hpp"

#include <gtest/gtest.h>

using namespace quillforge;

TEST(Unicode, WhiteSpaceIsTheUnicodeProperty)
{
    std::u32string const white = U"\t\n\v\f\r \u0085\u00A0\u1680\u2000\u2005\u200A\u2028\u2029\u202F\u205F\u3000";
    for (char32_t c : white)
        EXPECT_TRUE(is_white_space(c)) << std::hex << static_cast<unsigned>(c);
    // Not White_Space although some engines count them: U+180E, zero-width space, byte-order mark, U+001C.
    for (char32_t c : std::u32string { U'a', U'\u180E', U'\u200B', U'\uFEFF', U'\x1C', U'\0' })
        EXPECT_FALSE(is_white_space(c)) << std::hex << static_cast<unsigned>(c);
}

TEST(Unicode, Trim)
{
    EXPECT_EQ(trim_white_space(" \t\n x y \r\n"), "x y");
    EXPECT_EQ(trim_white_space("\xE3\x80\x80\xC2\x85x\xE2\x80\xA8\xC2\xA0"), "x");
    EXPECT_EQ(trim_white_space(" \xE2\x80\x8B "), "\xE2\x80\x8B");
    EXPECT_EQ(trim_white_space("   "), "");
    // A broken sequence is not white space, even where its bytes look like the end of one.
    EXPECT_EQ(trim_white_space("x\x80\xA0 "), "x\x80\xA0");
    EXPECT_EQ(trim_white_space("\xA0x"), "\xA0x");
}

TEST(Unicode, Utf8ValidityAndLossyDecoding)
{
    struct Case {
        char const* what;
        std::string bytes;
        bool valid;
        std::string lossy;
    };
    std::string const r = "\xEF\xBF\xBD";
    std::vector<Case> const cases {
        { "ASCII and non-ASCII", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" },
        { "a NUL is valid", std::string("a\0b", 3), true, std::string("a\0b", 3) },
        { "lone continuation byte", "a\x80" "b", false, "a" + r + "b" },
        { "overlong two-byte form", "\xC0\xAF", false, r + r },
        { "overlong three-byte form", "\xE0\x80\xAF", false, r + r + r },
        { "surrogate", "\xED\xA0\x80", false, r + r + r },
        { "past U+10FFFF", "\xF4\x90\x80\x80", false, r + r + r + r },
        { "truncated sequence is one replacement", "\xE2\x82" "x", false, r + "x" },
        { "truncated at the end", "x\xF0\x9F\x98", false, "x" + r },
        { "invalid lead bytes", "\xF5\xFF", false, r + r },
    };
    for (auto const& c : cases) {
        EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << c.what;
        EXPECT_EQ(decode_utf8_lossy(c.bytes), c.lossy) << c.what;
    }
    // Long ASCII runs are checked a word at a time: a stray byte or a sequence at any offset, the tail included.
    for (std::size_t at = 0; at < 27; ++at) {
        std::string text(27, 'a');
        text[at] = '\x80';
        EXPECT_FALSE(is_valid_utf8(text)) << "stray byte at " << at;
        text.replace(at, 1, "\xC3\xA9");
        EXPECT_TRUE(is_valid_utf8(text)) << "sequence at " << at;
        text.replace(at, 2, "\xC3");
        EXPECT_FALSE(is_valid_utf8(text)) << "cut sequence at " << at;
    }
}
