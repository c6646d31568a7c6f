#pragma once

#include "base/error.hpp"
#include "library/records.hpp"

#include <cstddef>
#include <string_view>

namespace quillforge {

// 1 MiB: the most a downloaded template may announce, send or decode to.
inline constexpr std::size_t template_size_limit = 1048576;

// Downloads the template text at an http or https URL and reads it as a template file. Server certificates are
// checked against `root_certificates` (PEM) alone; the command passes the built-in set.
Result<ParsedTemplate> fetch_template_from_url(std::string_view url, std::string_view root_certificates);

}
