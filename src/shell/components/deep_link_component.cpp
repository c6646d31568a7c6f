/*
 * Holds the launch arguments until ready, then hands them to on_launch once.
 */
#include "shell/components/deep_link_component.hpp"

#include <utility>

namespace quillforge {

DeepLinkComponent::DeepLinkComponent(std::vector<std::string> args, OnLaunch on_launch)
    : m_args(std::move(args))
    , m_on_launch(std::move(on_launch))
{
}

void DeepLinkComponent::ready(App& app)
{
    // std::exchange leaves m_args empty, so a second ready would pass an empty list.
    if (m_on_launch)
        m_on_launch(app, std::exchange(m_args, {}));
}

Result<void> DeepLinkComponent::register_all() const
{
    return fail("registering URL schemes at run time is not supported on this platform");
}

}
