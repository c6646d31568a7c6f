#include "base/lower_case.hpp"

#include <gtest/gtest.h>

using namespace quillforge;

TEST(LowerCaseTest, FullMappingWithFinalSigma)
{
    struct Case {
        char const* in;
        char const* out;
    };
    Case const cases[] = {
        { "Hello World", "hello world" },
        { "\xC4\xB0stanbul", "i\xCC\x87stanbul" }, // U+0130 becomes two characters, untailored
        { "I", "i" }, // no Turkish dotless i
        { "\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3", "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82" }, // final sigma
        { "\xCE\xA3\xCE\x91", "\xCF\x83\xCE\xB1" }, // sigma not at a word end
        { "\xCE\x9F\xCE\xA3-\xCE\x91", "\xCE\xBF\xCF\x82-\xCE\xB1" },
        { "STRASSE \xC3\x9F", "strasse \xC3\x9F" },
        { "\xE2\x84\xAA", "k" }, // KELVIN SIGN
        { "", "" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(to_lower_full(c.in), c.out) << c.in;
}

TEST(LowerCaseTest, GrowingTextIsNotCut)
{
    std::string capitals;
    for (int i = 0; i < 100; ++i)
        capitals += "\xC4\xB0";
    auto lowered = to_lower_full(capitals);
    EXPECT_EQ(lowered.size(), 300u);
    EXPECT_TRUE(lowered.starts_with("i\xCC\x87i\xCC\x87"));
}
