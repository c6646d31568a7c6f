#include "shell/components/deep_link_component.hpp"

#include "base/url/url.hpp"
#include "shell/app.hpp"

#include <algorithm>

namespace quillforge {

DeepLinkComponent::DeepLinkComponent(std::vector<std::string> args)
    : m_args(std::move(args))
{
}

void DeepLinkComponent::initialize(App&, Json const& settings)
{
    // {"desktop": {"schemes": ["quillforge"]}}
    auto desktop = settings.is_object() ? settings.find("desktop") : settings.end();
    if (desktop != settings.end() && desktop->is_object()) {
        auto schemes = desktop->find("schemes");
        for (auto const& scheme : schemes != desktop->end() && schemes->is_array() ? *schemes : Json::array()) {
            if (scheme.is_string())
                m_schemes.push_back(scheme.get<std::string>());
        }
    }
    for (size_t i = 1; i < m_args.size(); ++i) {
        auto url = parse_url(m_args[i]);
        if (url && std::ranges::find(m_schemes, url->scheme()) != m_schemes.end())
            m_start_links.push_back(m_args[i]);
    }
}

void DeepLinkComponent::ready(App& app)
{
    if (m_start_links.empty())
        return;
    app.emit(new_url_event, Json(std::exchange(m_start_links, {})));
}

Result<void> DeepLinkComponent::register_all() const
{
    return fail("registering URL schemes at run time is not supported on this platform");
}

}
