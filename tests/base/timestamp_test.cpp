#include "base/timestamp.hpp"

#include <gtest/gtest.h>

using namespace quillforge;
using namespace std::chrono;

TEST(Timestamp, Iso8601Utc)
{
    struct Case {
        char const* what;
        system_clock::time_point clock;
        char const* expected;
    };
    std::vector<Case> const cases {
        { "the epoch", system_clock::time_point {}, "1970-01-01T00:00:00.000Z" },
        { "milliseconds truncated", system_clock::time_point { nanoseconds(999'999'900) }, "1970-01-01T00:00:00.999Z" },
        { "a clock before 1970", system_clock::time_point { -hours(24) - milliseconds(1) }, "1970-01-01T00:00:00.000Z" },
        { "just before 1970", system_clock::time_point { -nanoseconds(1) }, "1970-01-01T00:00:00.000Z" },
        { "zero padding", sys_days { 2025y / 1 / 31 } + 8h + 5min + 9s + 42ms, "2025-01-31T08:05:09.042Z" },
        { "a leap day", sys_days { 2024y / 2 / 29 } + 23h + 59min + 59s + 999ms, "2024-02-29T23:59:59.999Z" },
        { "the day after a century's missing leap day", sys_days { 2100y / 3 / 1 }, "2100-03-01T00:00:00.000Z" },
        { "a 400-year leap day", sys_days { 2000y / 2 / 29 } + 12h, "2000-02-29T12:00:00.000Z" },
        { "new year's eve", sys_days { 1999y / 12 / 31 } + 23h + 59min + 59s, "1999-12-31T23:59:59.000Z" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(now_iso8601_utc(c.clock), c.expected) << c.what;
}

TEST(Timestamp, YearsPast9999KeepAllTheirDigits)
{
    auto millis = [](sys_days day) { return static_cast<std::uint64_t>(duration_cast<milliseconds>(day.time_since_epoch()).count()); };
    EXPECT_EQ(iso8601_utc_from_milliseconds(millis(sys_days { 9999y / 12 / 31 })), "9999-12-31T00:00:00.000Z");
    EXPECT_EQ(iso8601_utc_from_milliseconds(millis(sys_days { 10000y / 1 / 1 }) + 1), "10000-01-01T00:00:00.001Z");
    EXPECT_EQ(iso8601_utc_from_milliseconds(millis(sys_days { 32767y / 12 / 31 })), "32767-12-31T00:00:00.000Z");
}

TEST(Timestamp, NowHasTheFixedForm)
{
    auto text = now_iso8601_utc();
    ASSERT_EQ(text.size(), 24u) << text;
    EXPECT_EQ(text[10], 'T');
    EXPECT_EQ(text.back(), 'Z');
    EXPECT_GE(text, "2025-");
}
