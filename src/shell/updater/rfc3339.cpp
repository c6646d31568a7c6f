/*
 * Checks whether a text is an RFC 3339 date-time by walking it once with a cursor `at`, which
 * read_number and read_char advance only on success. Each field is read with a fixed digit count
 * and range-checked at once, and the day is checked against days_in_month. The text must end right
 * after the zone, so any trailing text fails.
 */
#include "shell/updater/rfc3339.hpp"

#include <optional>

namespace quillforge::updater {

namespace {

// Reads exactly `digits` decimal digits at `at` and moves past them.
std::optional<int> read_number(std::string_view text, std::size_t& at, std::size_t digits)
{
    // Too few characters left fails before any digit is read, and `at` stays where it was on every
    // failure.
    if (at + digits > text.size())
        return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        char c = text[at + i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    at += digits;
    return value;
}

// Consumes one character only if it is in `allowed`, which lets a caller accept either case of T
// and Z.
bool read_char(std::string_view text, std::size_t& at, std::string_view allowed)
{
    if (at >= text.size() || allowed.find(text[at]) == std::string_view::npos)
        return false;
    ++at;
    return true;
}

int days_in_month(int year, int month)
{
    static constexpr int days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    // Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

}

bool is_rfc3339_date_time(std::string_view text)
{
    std::size_t at = 0;
    auto year = read_number(text, at, 4);
    if (!year || !read_char(text, at, "-"))
        return false;
    auto month = read_number(text, at, 2);
    if (!month || *month < 1 || *month > 12 || !read_char(text, at, "-"))
        return false;
    auto day = read_number(text, at, 2);
    if (!day || *day < 1 || *day > days_in_month(*year, *month) || !read_char(text, at, "Tt"))
        return false;
    auto hour = read_number(text, at, 2);
    if (!hour || *hour > 23 || !read_char(text, at, ":"))
        return false;
    auto minute = read_number(text, at, 2);
    if (!minute || *minute > 59 || !read_char(text, at, ":"))
        return false;
    auto second = read_number(text, at, 2);
    // 60 is let through for a leap second.
    if (!second || *second > 60)
        return false;
    if (read_char(text, at, ".")) {
        // The fraction may have any number of digits but needs at least one, so "09:30:00.Z"
        // fails.
        std::size_t digits_start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        if (at == digits_start)
            return false;
    }
    // After Z the text must end; "…00Zx" fails.
    if (read_char(text, at, "Zz"))
        return at == text.size();
    if (!read_char(text, at, "+-"))
        return false;
    auto offset_hour = read_number(text, at, 2);
    if (!offset_hour || *offset_hour > 23 || !read_char(text, at, ":"))
        return false;
    auto offset_minute = read_number(text, at, 2);
    return offset_minute && *offset_minute <= 59 && at == text.size();
}

}
