#pragma once

#include <string_view>

namespace quillforge::updater {

// True for an RFC 3339 date-time such as "2026-07-18T09:30:00Z" or "2026-07-18t09:30:00.5+02:00",
// with every field in its range (days per month and leap years included, second 60 for a leap second).
bool is_rfc3339_date_time(std::string_view text);

}
