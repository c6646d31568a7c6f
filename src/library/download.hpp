#pragma once

#include "base/error.hpp"
#include "library/records.hpp"

#include <chrono>
#include <cstddef>
#include <string_view>

namespace quillforge {

// 1 MiB: the most a downloaded template may announce, send or decode to.
inline constexpr std::size_t template_size_limit = 1048576;

// The whole download, redirects included: a server that drips its bytes cannot keep a call open for good.
inline constexpr std::chrono::seconds template_download_deadline { 60 };

// Downloads the template text at an http or https URL and reads it as a template file. Server certificates are
// checked against `root_certificates` (PEM) alone; the command passes the built-in set.
Result<ParsedTemplate> fetch_template_from_url(std::string_view url, std::string_view root_certificates,
    std::chrono::seconds deadline = template_download_deadline);

}
