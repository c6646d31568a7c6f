#include "base/json.hpp"

#include <gtest/gtest.h>

using namespace quillforge;

TEST(JsonString, EscapesQuotesBackslashesAndControlsOnly)
{
    struct Case {
        std::string text;
        std::string json;
    };
    std::vector<Case> const cases {
        { "plain", "\"plain\"" },
        { "a\"b\\c", "\"a\\\"b\\\\c\"" },
        { "\b\t\n\f\r", "\"\\b\\t\\n\\f\\r\"" },
        { std::string("\x00\x01\x1f", 3), "\"\\u0000\\u0001\\u001f\"" },
        { "\x7f", "\"\x7f\"" },
        { "caf\xc3\xa9 \xe2\x80\xa8", "\"caf\xc3\xa9 \xe2\x80\xa8\"" },
        { "/", "\"/\"" },
    };
    for (auto const& c : cases) {
        EXPECT_EQ(json_string(c.text), c.json) << c.text;
        // The value writer must agree with the string writer, since records mix the two.
        EXPECT_EQ(to_json_text(Json(c.text)), c.json) << c.text;
    }
}

TEST(JsonParse, KeepsMemberOrderAndTheLastDuplicate)
{
    auto value = parse_json(R"({"b":1,"a":2,"b":3})");
    ASSERT_TRUE(value);
    EXPECT_EQ(to_json_text(*value), R"({"b":3,"a":2})");
    EXPECT_FALSE(parse_json("{\"a\":1} x"));
    EXPECT_FALSE(parse_json(""));
}
