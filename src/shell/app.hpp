#pragma once

#include "base/error.hpp"
#include "shell/app_config.hpp"
#include "shell/async_runtime.hpp"
#include "shell/backend.hpp"
#include "shell/component.hpp"
#include "shell/events.hpp"
#include "shell/state_registry.hpp"
#include "shell/window.hpp"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quillforge {

class App;

using SetupHook = std::function<Result<void>(App&)>;
using MenuEventHook = std::function<void(App&, std::string const& menu_id)>;
using CommandHandler = std::function<bool(InvokeRequest)>;

// What the builder hands over to the running application.
struct AppParts {
    std::vector<std::unique_ptr<Component>> components;
    StateRegistry state;
    SetupHook setup;
    std::vector<MenuEventHook> menu_event_hooks;
    CommandHandler command_handler;
    std::unique_ptr<AsyncRuntime> runtime;
};

// The running application: windows by label, components, events and the runtime; it keeps the shared state alive.
class App {
public:
    App(AppContext context, AppParts parts, std::unique_ptr<Backend> backend);
    ~App();
    App(App const&) = delete;
    App& operator=(App const&) = delete;

    AppConfig const& config() const { return m_context.config; }
    PackageInfo const& package() const { return m_context.package; }
    AsyncRuntime& runtime() { return *m_parts.runtime; }

    // The registered component of type T; a missing one is an internal failure.
    template<typename T>
    T& component() const
    {
        for (auto const& component : m_parts.components) {
            if (auto* found = dynamic_cast<T*>(component.get()))
                return *found;
        }
        fatal(fmt::format("component {} is not registered", typeid(T).name()));
    }

    Component* component_named(std::string_view name) const;

    // Main thread only; none for an unknown label.
    Window* window(std::string_view label) const;

    // Sends an event to every page that listens and to every native handler; callable from any thread.
    void emit(std::string event, Json payload);
    // Sends an event to the pages of one window only.
    void emit_to(std::string const& window_label, std::string event, Json payload);
    // Main thread only.
    EventRegistry& events() { return m_events; }

    // Installs `menu` as the application menu, on every window, in place of an earlier one (main thread).
    Result<void> set_menu(Menu const& menu);

    // Hands a chosen menu item to every menu-event hook (main thread).
    void dispatch_menu_event(std::string const& menu_id);

    void run_on_main_thread(std::function<void()> task);
    bool on_main_thread() const { return m_backend->on_main_thread(); }

    // Ends the event loop; run() then answers `code`.
    void exit(int code);
    // Quit from the menu or its key, or the window's close button (main thread). A page that listens to
    // `quit_requested_event` may hold unsaved work: it ends the app itself (plugin:process|exit) once that is saved
    // or discarded. Without such a page the app ends at once, and so it does when asked again while no page has
    // taken the last request (a hung page cannot).
    void request_quit();
    // Ends the event loop and starts the program again once it has ended.
    void restart();
    bool restart_requested() const { return m_restart; }

    // Scripts for every page, in order: the bridge first, then each component's.
    std::vector<std::string> page_scripts(std::string const& window_label) const;

    // One message from a page's bridge (main thread). `from_own_page` says whether the sending page has our origin.
    void handle_page_call(Window& window, bool from_own_page, std::string_view message, Responder responder);

    // A window's native side is gone; the last one closing ends the event loop (main thread).
    void window_closed(std::string const& label);

    // Runs the event loop until it ends: creates the configured windows, then runs the setup hook.
    int run();

    static constexpr int restart_exit_code = 2147483647;
    static constexpr char const* quit_requested_event = "app:quit-requested";

private:
    void on_ready();
    void deliver(std::vector<std::string> const& labels, std::string const& event, Json const& payload);

    AppContext m_context;
    AppParts m_parts;
    std::unique_ptr<Backend> m_backend;
    EventRegistry m_events;
    std::map<std::string, std::unique_ptr<Window>, std::less<>> m_windows;
    bool m_restart = false;
    // The last quit request while no page has taken it yet.
    struct QuitRequest {
        std::size_t waiting;
        bool taken = false;
    };
    std::shared_ptr<QuitRequest> m_quit_request;
    // The start-up benchmark times the way from exec to the page's first command.
    bool m_trace_first_call = false;
};

}
