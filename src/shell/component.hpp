#pragma once

#include "base/command_row.hpp"
#include "base/json.hpp"
#include "shell/invoke.hpp"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillforge {

class App;
class Component;
class Window;

// A built-in command "plugin:<component>|<command>" that the access rules let through.
struct BuiltinCall {
    App& app;
    Window& window;
    std::string_view command;
    Json const& args;
    Responder responder;
};

// A built-in command as a table row; a body may be a member function of the component serving the table.
using BuiltinCommand = CommandRow<BuiltinCall, JsonArgReader, Component>;

template<auto Body, std::size_t N>
consteval BuiltinCommand builtin_command(std::string_view name, ArgDescription const (&args)[N])
{
    return command_row<Body, JsonArgReader, Component>(name, args);
}

template<auto Body>
consteval BuiltinCommand builtin_command(std::string_view name)
{
    return command_row<Body, JsonArgReader, Component>(name);
}

// A part of the shell registered under its own name; the name prefixes its built-in commands.
class Component {
public:
    virtual ~Component() = default;

    virtual std::string_view name() const = 0;

    // Runs while the application is built, before the event loop; `settings` is the component's configured object
    // (null when the configuration has none).
    virtual void initialize(App&, Json const& settings) { (void)settings; }

    // Runs once on the main thread when the setup hook has succeeded, so what the component sends from here on
    // reaches the subscriptions that setup made.
    virtual void ready(App&) { }

    // Runs once when the event loop has ended, before the runtime's workers are joined: a component whose own threads
    // hand work to the runtime ends them here, since the runtime goes before the components do.
    virtual void stop() { }

    // Scripts added to every page of ours after the bridge and before the page's own.
    virtual std::vector<std::string> page_scripts() const { return {}; }

    // The built-in commands this component serves.
    virtual std::span<BuiltinCommand const> commands() const { return {}; }

    // Reads the arguments of the row named by the call and runs it, answering a refusal, and returns true; returns
    // false (unanswered) when this build does not offer the command.
    bool handle(BuiltinCall& call);
};

}
