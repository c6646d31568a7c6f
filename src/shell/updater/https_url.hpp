#pragma once

#include "base/error.hpp"
#include "base/url/url.hpp"

#include <string_view>

namespace quillforge::updater {

// The URL if it parses and is https; else "<what> is not an https URL: <text>".
Result<Url> parse_https_url(std::string_view text, std::string_view what);

}
