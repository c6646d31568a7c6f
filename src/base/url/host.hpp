#pragma once

#include "base/error.hpp"

#include <string>
#include <string_view>

namespace quillforge::url {

// Parses the host part of a URL and answers its serialisation: a lower-case ASCII domain, dotted IPv4, "[…]" IPv6,
// or for non-special schemes (`opaque`) the percent-encoded text as written.
Result<std::string> parse_host(std::string_view input, bool opaque);

}
