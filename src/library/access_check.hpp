#pragma once

#include "library/records.hpp"

#include <string>

namespace quillforge {

// Whether `folder` exists and may be listed and written. The write test creates ".quillforge-access-test-" followed by
// `timestamp` (its ":" made "-") in the folder and removes it again. Every finding is inside the answer.
AccessCheckResult check_access(std::string const& folder, std::string const& timestamp);

}
