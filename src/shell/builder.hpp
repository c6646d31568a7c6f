#pragma once

#include "shell/app.hpp"

#include <memory>

namespace quillforge {

struct BuildOptions {
    // Lets a WebDriver session drive the window (the program's --automation flag).
    bool automation = false;
};

// Collects components (in registration order), shared state and hooks, then builds and runs the application.
class AppBuilder {
public:
    // The shell's defaults: the core components app, event and window.
    AppBuilder();

    AppBuilder& component(std::unique_ptr<Component> component);

    // A second registration of the same type is an internal failure. The value stays where it is for the life of
    // the application, so hooks and commands hold on to the reference this answers.
    template<typename T, typename... Args>
    T& manage(Args&&... args)
    {
        return m_parts.state.manage<T>(std::forward<Args>(args)...);
    }

    // A later setup hook or command handler replaces the earlier one; menu-event hooks accumulate.
    AppBuilder& setup(SetupHook hook);
    AppBuilder& on_menu_event(MenuEventHook hook);
    AppBuilder& command_handler(CommandHandler handler);

    // The runtime the application will own, reachable before it is built (commands capture it).
    AsyncRuntime& runtime() { return *m_parts.runtime; }

    // Builds the application on the back end `make_backend` makes and runs its event loop; answers the process's
    // exit status. After a restart request the program has been started again and the status is 0.
    int run(AppContext context, BackendFactory const& make_backend, BuildOptions options = {});

private:
    AppParts m_parts;
};

}
