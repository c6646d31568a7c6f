#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillforge {

// The template address that an import link carries, or none when the link is not one we take:
// scheme "quillforge"; action "import" (the host as written, else the path without its leading "/"s);
// the first "url" pair of the query, form-decoded, parsing as an http or https URL. The address is answered
// as decoded, not normalised, so the page fetches exactly what the link named.
std::optional<std::string> import_template_address(std::string_view link);

}
