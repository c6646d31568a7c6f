#include "base/timestamp.hpp"

#include <fmt/format.h>

namespace quillforge {

namespace {

struct CivilDate {
    std::uint64_t year;
    unsigned month;
    unsigned day;
};

// Days since 1970-01-01 to a proleptic Gregorian date, over 400-year eras with years counted from March so that
// the leap day falls at the end of a year. Only days on or after the epoch arrive here.
CivilDate civil_from_days(std::uint64_t days)
{
    std::uint64_t shifted = days + 719468; // days from 0000-03-01
    std::uint64_t era = shifted / 146097;
    std::uint64_t day_of_era = shifted % 146097;
    std::uint64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    std::uint64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    std::uint64_t month_from_march = (5 * day_of_year + 2) / 153;
    auto day = static_cast<unsigned>(day_of_year - (153 * month_from_march + 2) / 5 + 1);
    auto month = static_cast<unsigned>(month_from_march < 10 ? month_from_march + 3 : month_from_march - 9);
    std::uint64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
    return { year, month, day };
}

}

std::string iso8601_utc_from_milliseconds(std::uint64_t milliseconds)
{
    constexpr std::uint64_t per_day = 86'400'000;
    auto date = civil_from_days(milliseconds / per_day);
    std::uint64_t of_day = milliseconds % per_day;
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", date.year, date.month, date.day,
        of_day / 3'600'000, of_day / 60'000 % 60, of_day / 1000 % 60, of_day % 1000);
}

std::string now_iso8601_utc(std::chrono::system_clock::time_point now)
{
    auto since_epoch = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    // duration_cast truncates toward zero, so a clock before 1970 by less than a millisecond also gives 0.
    return iso8601_utc_from_milliseconds(since_epoch > 0 ? static_cast<std::uint64_t>(since_epoch) : 0);
}

std::string now_iso8601_utc() { return now_iso8601_utc(std::chrono::system_clock::now()); }

}
