#pragma once

#include "base/json.hpp"
#include "shell/invoke.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace quillforge {

class App;
class Window;

// A built-in command "plugin:<component>|<command>" that the access rules let through.
struct BuiltinCall {
    App& app;
    Window& window;
    std::string_view command;
    Json const& args;
    Responder responder;
};

// A part of the shell registered under its own name; the name prefixes its built-in commands.
class Component {
public:
    virtual ~Component() = default;

    virtual std::string_view name() const = 0;

    // Runs while the application is built, before the event loop; `settings` is the component's configured object
    // (null when the configuration has none).
    virtual void initialize(App&, Json const& settings) { (void)settings; }

    // Scripts added to every page of ours after the bridge and before the page's own.
    virtual std::vector<std::string> page_scripts() const { return {}; }

    // Answers the call and returns true, or returns false (unanswered) when this build does not offer the command.
    virtual bool handle(BuiltinCall& call) = 0;
};

}
