#pragma once

#include "base/error.hpp"

#include <string>
#include <string_view>

namespace quillforge::url {

// A domain (UTF-8, already percent-decoded) in its ASCII form by UTS 46, with the URL standard's lenient settings.
// Fails with "invalid international domain name" or "invalid domain character".
Result<std::string> domain_to_ascii(std::string_view domain);

}
