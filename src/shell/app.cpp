/*
 * Runs the application: it owns the windows by label, the components, the event registry and the
 * async runtime. Construction initializes each component with its settings. run() hands on_ready
 * to the backend, which creates the configured windows, runs the setup hook, then tells every
 * component it is ready. Page messages arrive through handle_page_call and go to a component for
 * "plugin:" commands or to the command handler otherwise. Events are delivered on the main thread.
 * Destruction stops components and joins the runtime before windows go.
 */
#include "shell/app.hpp"

#include "base/environment.hpp"

#include "shell/acl.hpp"
#include "shell/injected_scripts.hpp"
#include "shell/page_message.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace quillforge {

App::App(AppContext context, AppParts parts, std::unique_ptr<Backend> backend)
    : m_context(std::move(context))
    , m_parts(std::move(parts))
    , m_backend(std::move(backend))
    , m_trace_first_call(environment_value("QF_TRACE_FIRST_CALL").has_value())
{
    for (auto& component : m_parts.components) {
        auto settings = m_context.config.component_settings.find(std::string(component->name()));
        // A component without an entry gets a null Json instead of an object.
        component->initialize(*this, settings == m_context.config.component_settings.end() ? Json() : *settings);
    }
}

App::~App()
{
    // Nothing may hand the runtime more work once it is joined; then its workers, which may still post to the main
    // thread or touch windows, stop before anything else goes.
    for (auto& component : m_parts.components)
        component->stop();
    m_parts.runtime->join();
    m_windows.clear();
}

Component* App::component_named(std::string_view name) const
{
    for (auto const& component : m_parts.components) {
        if (component->name() == name)
            return component.get();
    }
    return nullptr;
}

Window* App::window(std::string_view label) const
{
    auto it = m_windows.find(label);
    return it == m_windows.end() ? nullptr : it->second.get();
}

void App::deliver(std::vector<std::string> const& labels, std::string const& event, Json const& payload)
{
    if (labels.empty())
        return;
    // The script is built once and run in each listed window that still exists; labels without a
    // window are skipped.
    auto script = page_event_script(event, payload);
    for (auto const& label : labels) {
        if (auto* target = window(label))
            target->run_script(script);
    }
}

void App::emit(std::string event, Json payload)
{
    // Posting makes emit callable from any thread; listeners are looked up when the task runs, not
    // when it is queued.
    run_on_main_thread([this, event = std::move(event), payload = std::move(payload)] {
        deliver(m_events.page_targets(event), event, payload);
        for (auto const& handler : m_events.native_handlers(event))
            handler(payload);
    });
}

void App::emit_to(std::string const& window_label, std::string event, Json payload)
{
    run_on_main_thread([this, window_label, event = std::move(event), payload = std::move(payload)] {
        auto labels = m_events.page_targets(event);
        // The event reaches the window only if its page listens; otherwise the list empties and
        // nothing is sent.
        std::erase_if(labels, [&](std::string const& label) { return label != window_label; });
        deliver(labels, event, payload);
    });
}

Result<void> App::set_menu(Menu const& menu)
{
    TRY(check_menu(menu));
    for (auto const& [label, window] : m_windows)
        window->set_menu(menu);
    return {};
}

void App::dispatch_menu_event(std::string const& menu_id)
{
    for (auto const& hook : m_parts.menu_event_hooks)
        hook(*this, menu_id);
}

void App::run_on_main_thread(std::function<void()> task)
{
    // On the main thread the task runs before this returns; from elsewhere it is queued and runs
    // later.
    if (m_backend->on_main_thread())
        return task();
    m_backend->post(std::move(task));
}

void App::exit(int code) { m_backend->quit(code); }

void App::request_quit()
{
    // With two listening windows, waiting starts at 2. If both answer false, the app exits. If one
    // answers true, a later request sends a new round. A second request while neither has answered
    // exits at once.
    auto targets = m_events.page_targets(quit_requested_event);
    // No time limit stands in for the second request: a page on a busy machine may be slow to take the first.
    bool unanswered = m_quit_request && !m_quit_request->taken && m_quit_request->waiting > 0;
    if (targets.empty() || unanswered)
        return exit(0);
    // Each round gets its own counter held by its callbacks, so late answers to an older round
    // change only that round, not m_quit_request.
    auto request = m_quit_request = std::make_shared<QuitRequest>(targets.size());
    // A page answers false when it has no listener left (reloaded, or not yet listening again).
    auto answered = [this, request](bool took) {
        request->taken = request->taken || took;
        // Exits only on the last answer of the round, and only if no page took it.
        if (--request->waiting == 0 && !request->taken)
            exit(0);
    };
    auto script = page_event_script(quit_requested_event, Json());
    for (auto const& label : targets) {
        if (auto* target = window(label))
            target->ask_script(script, answered);
        else
            answered(false);
    }
}

void App::restart()
{
    // The flag lets the caller of run() see that the loop ended for a restart and start the
    // program again.
    m_restart = true;
    m_backend->quit(restart_exit_code);
}

std::vector<std::string> App::page_scripts(std::string const& window_label) const
{
    std::vector<std::string> scripts { bridge_script(window_label) };
    for (auto const& component : m_parts.components) {
        for (auto& script : component->page_scripts())
            scripts.push_back(std::move(script));
    }
    return scripts;
}

void App::handle_page_call(Window& window, bool from_own_page, std::string_view message, Responder responder)
{
    // Set only when QF_TRACE_FIRST_CALL was in the environment at construction, and cleared here,
    // so it prints once.
    if (m_trace_first_call) {
        m_trace_first_call = false;
        auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::fprintf(stderr, "first page call %lld\n", static_cast<long long>(std::chrono::nanoseconds(now).count()));
    }
    auto call = parse_page_call(message);
    if (!call)
        return responder.reject(std::move(call.error().message));
    auto const& command = call->command;
    // Nothing but our own pages may call anything, the application's commands included.
    if (!from_own_page)
        return responder.reject(acl_refusal(command));

    // For "plugin:window|show", the ACL sees the full command, the component named "window" is
    // looked up, and it gets "show".
    constexpr std::string_view prefix = "plugin:";
    if (command.starts_with(prefix)) {
        if (!acl_allows(config().access_rules, command, window.label(), true))
            return responder.reject(acl_refusal(command));
        auto bar = command.find('|', prefix.size());
        // Without a "|" no component is looked up, and the call is refused as unsupported, as it
        // is when the component declines it.
        auto* component = bar == std::string::npos
            ? nullptr
            : component_named(std::string_view(command).substr(prefix.size(), bar - prefix.size()));
        if (component) {
            BuiltinCall builtin { *this, window, std::string_view(command).substr(bar + 1), call->args, responder };
            if (component->handle(builtin))
                return;
        }
        return responder.reject(fmt::format("Command {} is not supported on this platform", command));
    }

    // Commands without the prefix pass only the own-page check; with no handler, or a handler that
    // returns false, they are reported as not found.
    if (!m_parts.command_handler || !m_parts.command_handler(InvokeRequest { command, std::move(call->args), responder }))
        responder.reject(fmt::format("Command {} not found", command));
}

void App::window_closed(std::string const& label)
{
    if (auto it = m_windows.find(label); it != m_windows.end())
        m_windows.erase(it);
    // Reached for unknown labels too, so any close that leaves the map empty ends the loop.
    if (m_windows.empty())
        exit(0);
}

void App::on_ready()
{
    for (auto const& window_config : config().windows)
        m_windows.emplace(window_config.label, m_backend->create_window(*this, window_config));
    if (auto result = m_parts.setup ? m_parts.setup(*this) : Result<void> {}; !result) {
        std::fprintf(stderr, "Failed to setup app: %s\n", result.error().message.c_str());
        std::fflush(stderr);
        // _Exit ends the process at once, without running destructors or exit handlers, so no
        // component is told it is ready.
        std::_Exit(1);
    }
    for (auto const& component : m_parts.components)
        component->ready(*this);
}

int App::run()
{
    // The backend calls on_ready once its loop is ready; its return value, e.g. the code given to
    // exit(), becomes run()'s result.
    return m_backend->run([this] { on_ready(); });
}

}
