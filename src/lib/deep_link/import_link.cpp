/*
 * Recognises the application's import links and pulls out the template address they carry.
 */
#include "lib/deep_link/import_link.hpp"

#include "base/url/url.hpp"
#include "lib/deep_link/link_scheme.hpp"

#include <algorithm>

namespace quillforge {

namespace {

std::string link_action(Url const& url)
{
    // Without a host the path is used: for "//import", find_first_not_of gives 2, leaving
    // "import"; an all-slash path gives npos, which min clamps to the size, leaving an empty
    // action.
    if (auto host = url.hostname(); !host.empty())
        return host;
    auto path = url.pathname();
    return path.substr(std::min(path.find_first_not_of('/'), path.size()));
}

}

bool is_link_argument(std::string_view argument)
{
    return argument.starts_with(link_scheme) && argument.substr(link_scheme.size()).starts_with("://");
}

std::optional<std::string> import_template_address(std::string_view link)
{
    auto url = parse_url(link);
    if (!url || url->scheme() != link_scheme || link_action(*url) != "import")
        return std::nullopt;
    auto pairs = parse_form_urlencoded(url->query().value_or(""));
    // Only the first url pair counts; any later ones are ignored.
    auto first_url = std::ranges::find_if(pairs, [](auto const& pair) { return pair.first == "url"; });
    if (first_url == pairs.end())
        return std::nullopt;
    // The address is parsed only to check its scheme; the decoded text itself is what is answered.
    auto address = parse_url(first_url->second);
    if (!address || (address->scheme() != "https" && address->scheme() != "http"))
        return std::nullopt;
    return std::move(first_url->second);
}

}
