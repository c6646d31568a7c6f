#pragma once

#include "shell/component.hpp"

#include <string>
#include <vector>

namespace quillforge {

// "opener": hands URLs from the page to the system's default programs, within the allowed URL patterns (globs),
// and adds the link handling for links meant for a new window to every page.
class OpenerComponent final : public Component {
public:
    explicit OpenerComponent(std::vector<std::string> allowed_urls);

    std::string_view name() const override { return "opener"; }
    std::vector<std::string> page_scripts() const override;
    std::span<BuiltinCommand const> commands() const override;

    bool url_allowed(std::string const& url) const;

private:
    void open_url(BuiltinCall& call, std::string url);

    std::vector<std::string> m_allowed_urls;
};

}
