#include "lib/deep_link/import_link.hpp"

#include "base/url/url.hpp"

#include <algorithm>

namespace quillforge {

namespace {

std::string link_action(Url const& url)
{
    if (auto host = url.hostname(); !host.empty())
        return host;
    auto path = url.pathname();
    return path.substr(std::min(path.find_first_not_of('/'), path.size()));
}

}

std::optional<std::string> import_template_address(std::string_view link)
{
    auto url = parse_url(link);
    if (!url || url->scheme() != "quillforge" || link_action(*url) != "import")
        return std::nullopt;
    auto pairs = parse_form_urlencoded(url->query().value_or(""));
    auto first_url = std::ranges::find_if(pairs, [](auto const& pair) { return pair.first == "url"; });
    if (first_url == pairs.end())
        return std::nullopt;
    auto address = parse_url(first_url->second);
    if (!address || (address->scheme() != "https" && address->scheme() != "http"))
        return std::nullopt;
    return std::move(first_url->second);
}

}
