#pragma once

#include "base/error.hpp"
#include "shell/component.hpp"

#include <functional>
#include <string>
#include <vector>

namespace quillforge {

// "deep-link": on Linux the system hands a link to the program as an argument of its start (the desktop entry's
// %u), so the first launch's arguments are handed to `on_launch` once setup has succeeded, for it to take the links
// among them. Later launches come through the single-instance component instead.
class DeepLinkComponent final : public Component {
public:
    // Called once, on the main thread, with the arguments as the process received them, its program path first.
    using OnLaunch = std::function<void(App&, std::vector<std::string> const& args)>;

    // Without `on_launch` the arguments are not looked at.
    explicit DeepLinkComponent(std::vector<std::string> args, OnLaunch on_launch = {});

    std::string_view name() const override { return "deep-link"; }
    void ready(App& app) override;

    // The desktop entry declares the schemes when the program is installed; there is nothing to do at run time.
    Result<void> register_all() const;

private:
    std::vector<std::string> m_args;
    OnLaunch m_on_launch;
};

}
