/*
 * Parses a URL and accepts it only with the https scheme, naming the rejected text in the error.
 */
#include "shell/updater/https_url.hpp"

#include <fmt/format.h>

namespace quillforge::updater {

Result<Url> parse_https_url(std::string_view text, std::string_view what)
{
    auto url = parse_url(text);
    if (!url || url->scheme() != "https")
        return fail(fmt::format("{} is not an https URL: {}", what, text));
    return url;
}

}
