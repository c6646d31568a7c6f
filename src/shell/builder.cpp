/*
 * Gathers an application's runtime, components, state and hooks in AppParts through chained
 * setters, then moves them into an App on a freshly made back end and runs its loop; a restart
 * request ends in a relaunch of the executable.
 */
#include "shell/builder.hpp"

#include "shell/components/app_component.hpp"
#include "shell/components/event_component.hpp"
#include "shell/components/window_component.hpp"
#include "shell/platform/relaunch.hpp"

namespace quillforge {

// The three core components are registered first, so any component added later comes after app,
// event and window.
AppBuilder::AppBuilder()
{
    m_parts.runtime = std::make_unique<AsyncRuntime>();
    component(std::make_unique<AppComponent>());
    component(std::make_unique<EventComponent>());
    component(std::make_unique<WindowComponent>());
}

AppBuilder& AppBuilder::component(std::unique_ptr<Component> component)
{
    m_parts.components.push_back(std::move(component));
    return *this;
}

AppBuilder& AppBuilder::setup(SetupHook hook)
{
    m_parts.setup = std::move(hook);
    return *this;
}

AppBuilder& AppBuilder::on_menu_event(MenuEventHook hook)
{
    m_parts.menu_event_hooks.push_back(std::move(hook));
    return *this;
}

AppBuilder& AppBuilder::command_handler(CommandHandler handler)
{
    m_parts.command_handler = std::move(handler);
    return *this;
}

int AppBuilder::run(AppContext context, BackendFactory const& make_backend, BuildOptions options)
{
    // Taken before anything runs, so that a restart starts the file an update may have put in its place.
    auto executable = own_executable();
    bool restart = false;
    int code = 0;
    {
        auto backend = make_backend(BackendOptions { context.config.identifier, options.automation });
        // m_parts is moved out here, so the builder is empty afterwards.
        App app(std::move(context), std::move(m_parts), std::move(backend));
        code = app.run();
        restart = app.restart_requested();
    }
    if (!restart)
        return code;
    relaunch(executable);
    return 0;
}

}
