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
    return std::ranges::any_of(
        m_allowed_urls, [&](std::string const& pattern) { return fnmatch(pattern.c_str(), url.c_str(), 0) == 0; });
}

bool OpenerComponent::handle(BuiltinCall& call)
{
    if (call.command != "open_url")
        return false;
    auto url = call.args.find("url");
    if (url == call.args.end() || !url->is_string()) {
        call.responder.reject("invalid args `url` for command `plugin:opener|open_url`: expected a text");
        return true;
    }
    auto text = url->get<std::string>();
    if (!url_allowed(text)) {
        call.responder.reject(fmt::format("Not allowed to open url {}", text));
        return true;
    }
    auto opened = open_uri_with_default_app(text);
    if (opened)
        call.responder.resolve_json("null");
    else
        call.responder.reject(std::move(opened.error().message));
    return true;
}

}
