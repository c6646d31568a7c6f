/*
 * Opens URLs from the page with the system's default program, but only when a configured glob
 * pattern matches, and adds the opener script to each page.
 */
#include "shell/components/opener_component.hpp"

#include "shell/injected_scripts.hpp"
#include "shell/platform/opener.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <fnmatch.h>

namespace quillforge {

OpenerComponent::OpenerComponent(std::vector<std::string> allowed_urls)
    : m_allowed_urls(std::move(allowed_urls))
{
}

std::vector<std::string> OpenerComponent::page_scripts() const { return { std::string(opener_source()) }; }

bool OpenerComponent::url_allowed(std::string const& url) const
{
    // fnmatch without flags lets '*' match '/' too, so a trailing '*' covers any remaining path;
    // an empty pattern list allows nothing.
    return std::ranges::any_of(
        m_allowed_urls, [&](std::string const& pattern) { return fnmatch(pattern.c_str(), url.c_str(), 0) == 0; });
}

void OpenerComponent::open_url(BuiltinCall& call, std::string url)
{
    if (!url_allowed(url))
        return call.responder.reject(fmt::format("Not allowed to open url {}", url));
    // A failure to open is answered with the opener's error message.
    auto opened = open_uri_with_default_app(url);
    if (opened)
        call.responder.resolve_json("null");
    else
        call.responder.reject(std::move(opened.error().message));
}

std::span<BuiltinCommand const> OpenerComponent::commands() const
{
    static constexpr BuiltinCommand rows[] { builtin_command<&OpenerComponent::open_url>("open_url", { { "url" } }) };
    return rows;
}

}
