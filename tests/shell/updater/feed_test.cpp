/*
 * Tests the update feed parser: the RFC 3339 date-time check used for pub_date, reading version,
 * notes and date while keeping the whole entry as raw JSON, the error text for each malformed
 * field, the nesting-depth limit, and the lookup of one platform's package with its url and
 * signature. parse_feed runs first, and feed_package is only called on a feed that parsed. So a
 * feed whose platforms are missing or wrong still parses, and the fault only shows at lookup.
 */
#include "shell/updater/feed.hpp"
#include "shell/updater/rfc3339.hpp"

#include <gtest/gtest.h>

using namespace quillforge;
using namespace quillforge::updater;

TEST(Rfc3339, AcceptsOnlyWellFormedDateTimes)
{
    // Accepted forms include lowercase t and z separators, fractional seconds with a numeric
    // offset, a leap second 60 on Feb 29 of a leap year, and the year 2000, which is a leap year
    // although it is a century.
    for (auto text : { "2026-07-18T09:30:00Z", "2026-07-18t09:30:00z", "2026-07-18T09:30:00.123456+02:00",
             "2024-02-29T23:59:60-11:30", "2000-02-29T00:00:00Z" })
        EXPECT_TRUE(is_rfc3339_date_time(text)) << text;
    // Refused: no time or no offset, a space separator, no seconds, month 13 or 0, Feb 29 in 2025
    // and in 1900 (a century not divisible by 400), April 31, hour 24, minute 60, second 61, an
    // empty fraction, an offset without a colon or of 24 hours, trailing text, a two-digit year
    // and a one-digit month.
    for (auto text : { "", "2026-07-18", "2026-07-18 09:30:00Z", "2026-07-18T09:30:00", "2026-07-18T09:30Z",
             "2026-13-01T00:00:00Z", "2026-00-01T00:00:00Z", "2025-02-29T00:00:00Z", "1900-02-29T00:00:00Z",
             "2026-04-31T00:00:00Z", "2026-07-18T24:00:00Z", "2026-07-18T09:60:00Z", "2026-07-18T09:30:61Z",
             "2026-07-18T09:30:00.Z", "2026-07-18T09:30:00+0200", "2026-07-18T09:30:00+24:00",
             "2026-07-18T09:30:00Zjunk", "26-07-18T09:30:00Z", "2026-7-18T09:30:00Z" })
        EXPECT_FALSE(is_rfc3339_date_time(text)) << text;
}

TEST(Feed, ReadsVersionNotesDateAndKeepsTheEntryAsItCame)
{
    auto text = R"({"version":"v0.4.0","notes":"- faster","pub_date":"2026-08-01T10:00:00Z",)"
                R"("platforms":{"linux-x86_64":{"signature":"c2ln","url":"https://h/q.tar.gz"}},"extra":[1]})";
    auto feed = parse_feed(text);
    ASSERT_TRUE(feed) << feed.error().message;
    // The leading "v" is dropped when the version is read, so to_string gives "0.4.0".
    EXPECT_EQ(feed->version.to_string(), "0.4.0");
    EXPECT_EQ(feed->notes, "- faster");
    EXPECT_EQ(feed->pub_date, "2026-08-01T10:00:00Z");
    // raw keeps unknown members such as "extra" and their order, so writing it back gives exactly
    // the input text.
    EXPECT_EQ(to_json_text(feed->raw), text);
    auto package = feed_package(*feed, "linux-x86_64");
    ASSERT_TRUE(package) << package.error().message;
    EXPECT_EQ(package->url, "https://h/q.tar.gz");
    EXPECT_EQ(package->signature, "c2ln");

    // A null notes counts as absent rather than as a type error, and a feed with no platforms
    // still parses.
    auto bare = parse_feed(R"({"version":"1.0.0","notes":null})");
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->notes);
    EXPECT_FALSE(bare->pub_date);
}

TEST(Feed, RefusesMalformedFeedsWithWhatIsWrong)
{
    struct Case {
        char const* text;
        char const* error;
    };
    // Each case has exactly one fault, so the expected message shows which check rejected it.
    Case const cases[] {
        { "<html>", "the update feed is not valid JSON" },
        { "[1]", "the update feed is not a JSON object" },
        { R"({"notes":"x"})", "the update feed has no version" },
        { R"({"version":4})", "the update feed's version must be a text" },
        { R"({"version":"0.4"})", "the update feed's version \"0.4\" is not a semantic version" },
        { R"({"version":"0.4.0","notes":["x"]})", "the update feed's notes must be a text" },
        { R"({"version":"0.4.0","pub_date":"yesterday"})",
            "the update feed's pub_date \"yesterday\" is not an RFC 3339 date and time" },
    };
    for (auto const& c : cases) {
        auto feed = parse_feed(c.text);
        ASSERT_FALSE(feed) << c.text;
        EXPECT_EQ(feed.error().message, c.error);
    }
}

TEST(Feed, RefusesAFeedNestedTooDeeplyToCopyOrWrite)
{
    // Builds a feed whose "extra" holds levels-1 nested arrays, which with the outer object makes
    // `levels` levels in all; e.g. 3 gives {"version":"0.4.0","extra":[[]]}.
    auto feed_with = [](std::size_t levels) {
        return R"({"version":"0.4.0","extra":)" + std::string(levels - 1, '[') + std::string(levels - 1, ']') + "}";
    };
    auto deepest = parse_feed(feed_with(128));
    ASSERT_TRUE(deepest) << deepest.error().message;
    // A copy of the accepted 128-level value must dump to the same length, so what passes the
    // limit can also be copied and written.
    EXPECT_EQ(Json(deepest->raw).dump().size(), feed_with(128).size());
    // 129 is one past the limit; a million levels must get the same refusal message rather than
    // failing some other way.
    for (std::size_t levels : { 129, 1'000'000 }) {
        auto refused = parse_feed(feed_with(levels));
        ASSERT_FALSE(refused) << levels;
        EXPECT_EQ(refused.error().message, "the update feed is nested deeper than 128 levels");
    }
}

TEST(Feed, NamesWhatThePlatformsLack)
{
    struct Case {
        char const* platforms;
        char const* error;
    };
    // An empty string leaves platforms out entirely. An array where an object is expected gets the
    // same message as no platforms, and a package given as a string reports a missing url.
    Case const cases[] {
        { "", "the update feed has no platforms" },
        { R"(,"platforms":[])", "the update feed has no platforms" },
        { R"(,"platforms":{"darwin-aarch64":{"url":"u","signature":"s"}})",
            "the update feed has no package for the platform linux-x86_64" },
        { R"(,"platforms":{"linux-x86_64":{"signature":"s"}})",
            "the update feed's package for the platform linux-x86_64 has no url" },
        { R"(,"platforms":{"linux-x86_64":{"url":"u","signature":null}})",
            "the update feed's package for the platform linux-x86_64 has no signature" },
        { R"(,"platforms":{"linux-x86_64":"u"})", "the update feed's package for the platform linux-x86_64 has no url" },
    };
    for (auto const& c : cases) {
        // Each case is spliced in after the version member, hence the leading comma in all but the
        // empty case.
        auto feed = parse_feed(std::string(R"({"version":"1.0.0")") + c.platforms + "}");
        ASSERT_TRUE(feed) << c.platforms;
        auto package = feed_package(*feed, "linux-x86_64");
        ASSERT_FALSE(package) << c.platforms;
        EXPECT_EQ(package.error().message, c.error);
    }
}
