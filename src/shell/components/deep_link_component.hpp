#pragma once

#include "base/error.hpp"
#include "shell/component.hpp"

#include <string>
#include <vector>

namespace quillforge {

// "deep-link": on Linux the system hands a link to the program as an argument of its start (the desktop entry's
// %u), so the links among the first launch's arguments whose scheme is configured are sent as the event
// "deep-link://new-url" (a JSON array of the links) once setup has subscribed to it. Later links come through the
// single-instance component instead.
class DeepLinkComponent final : public Component {
public:
    static constexpr char const* new_url_event = "deep-link://new-url";

    explicit DeepLinkComponent(std::vector<std::string> args);

    std::string_view name() const override { return "deep-link"; }
    void initialize(App& app, Json const& settings) override;
    void ready(App& app) override;

    // The desktop entry declares the schemes when the program is installed; there is nothing to do at run time.
    Result<void> register_all() const;

private:
    std::vector<std::string> m_args;
    std::vector<std::string> m_schemes;
    std::vector<std::string> m_start_links;
};

}
