#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillforge {

// Whether an argument of a later launch is to be taken as a link: it begins with the scheme and "://", compared
// byte for byte, so case matters.
bool is_link_argument(std::string_view argument);

// The template address that an import link carries, or none when the link is not one we take:
// scheme `link_scheme`; action "import" (the host as written, else the path without its leading "/"s);
// the first "url" pair of the query, form-decoded, parsing as an http or https URL. The address is answered
// as decoded, not normalised, so the page fetches exactly what the link named.
std::optional<std::string> import_template_address(std::string_view link);

}
