#include "library/yaml_flow_depth.hpp"

#include <gtest/gtest.h>

using namespace quillforge;

namespace {

std::string opened(std::size_t n) { return std::string(n, '['); }

}

TEST(YamlFlowDepth, CountsOnlyRealNesting)
{
    struct Case {
        std::string text;
        bool within;
    };
    // The limit is 3: four brackets that open collections are too many, any number in text is not.
    std::vector<Case> const cases {
        { "x: [[[]]]", true },
        { "x: [[[[]]]]", false },
        { "x: {\"a\": {\"b\": [[1]]}}", false },
        { "- [[[[", false },
        { "? [[[[", false },
        { "x:\n  [[[[", false },
        { "x: '[[[[ it''s [[[['", true },
        { "x: \"[[[[ \\\" [[[[\"", true },
        { "x: [\"[[[[\", '{{{{', \"a\\\\\", '[[[[']", true },
        { "\"[[[[\": {'{{{{': [[\"[[[[\"]]}", true },
        { "x: a [[[[", true },
        { "x: a ' [[[[", true },
        { "x: a - [[[[", true },
        { "x: a ? [[[[", true },
        { "- - [[[[", false },
        { "x: [[]] a [[[[", true },
        { "x: 1 # [[[[", true },
        { "x: [1, # [[[[\n  2]", true },
        // Quote characters that open no quoted scalar hide nothing after them.
        { "x: [a'b, [[[]]]]", false },
        { "x: [a \"b, [[[]]]]", false },
        { "x: don't\ny: [[[[", false },
        { "x: 'a'\ny: [[[[", false },
        { "x: ['\"', [[[]]]]", false },
        { "x: [\"'\", [[[]]]]", false },
        { "x: [\"\\\"\", [[[]]]]", false },
        { "x: ['it''s', [[[]]]]", false },
        { "x: [a#b, [[[]]]]", false },
    };
    for (auto const& c : cases)
        EXPECT_EQ(flow_depth_within(c.text, 3), c.within) << c.text;
}

TEST(YamlFlowDepth, BracketsAReaderMightMisreadAreStillBounded)
{
    // A tag before a quoted scalar is not told apart, so the count takes the quote after the comma as an opening
    // one and reads the nesting after it as text; every bracket is still held to a bound the parser bears.
    EXPECT_FALSE(flow_depth_within("x: [!t \"a, \", " + opened(1 << 19) + "\"", 3));
    EXPECT_FALSE(flow_depth_within("x: '" + opened(1 << 19) + "'", 3));
    EXPECT_TRUE(flow_depth_within("x: '" + opened(10'000) + "'", 3));
}
