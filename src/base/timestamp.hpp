#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace quillforge {

// UTC as 2025-01-31T08:05:09.042Z: milliseconds truncated; texts of this form sort in time order byte by byte.
std::string now_iso8601_utc();
std::string now_iso8601_utc(std::chrono::system_clock::time_point now);

// The same text for a count of milliseconds since 1970; reaches years the clock's own type cannot hold.
std::string iso8601_utc_from_milliseconds(std::uint64_t milliseconds);

}
