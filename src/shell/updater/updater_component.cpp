/*
 * Connects the updater to the page's command calls. initialize builds the one Updater from the
 * compiled-in settings after the test overrides, and both commands hand their work to the async
 * runtime so the caller does not wait. Each command answers through the call's responder. Download
 * progress goes back to the page as events, and it is moved to the main thread because windows may
 * only be used there.
 */
#include "shell/updater/updater_component.hpp"

#include "base/http/root_certificates.hpp"
#include "shell/app.hpp"
#include "shell/events.hpp"
#include "shell/platform/relaunch.hpp"
#include "shell/updater/test_overrides.hpp"

#include <fmt/format.h>

namespace quillforge {

UpdaterComponent::UpdaterComponent(std::optional<std::string> roots, std::optional<std::filesystem::path> executable)
    : m_roots(std::move(roots))
    , m_executable(std::move(executable))
{
}

void UpdaterComponent::initialize(App& app, Json const& settings)
{
    // The settings are compiled in: a broken one is the build's fault, not the user's.
    Json configured = settings;
    // Roots given to the constructor win over the built-in set, and the test overrides may then
    // append to either one.
    auto roots = m_roots.value_or(std::string(http::builtin_root_certificates()));
    updater::apply_test_overrides(configured, roots);
    auto read = updater::read_updater_settings(configured);
    if (!read)
        fatal("invalid updater settings: " + read.error().message);
    // The executable defaults to the path of the running program.
    m_updater = std::make_unique<updater::Updater>(
        std::move(*read), app.package().version, m_executable.value_or(own_executable().path), std::move(roots));
}

std::span<BuiltinCommand const> UpdaterComponent::commands() const
{
    // Static, so the returned span stays valid. download_and_install takes `handle` and `onEvent`
    // as unsigned arguments.
    static constexpr BuiltinCommand rows[] {
        builtin_command<&UpdaterComponent::check>("check"),
        builtin_command<&UpdaterComponent::download_and_install>(
            "download_and_install", { { "handle", ArgKind::Unsigned }, { "onEvent", ArgKind::Unsigned } }),
    };
    return rows;
}

void UpdaterComponent::check(BuiltinCall& call)
{
    // The task captures the Updater pointer and a copy of the responder, so it does not use `call`
    // after this returns.
    call.app.runtime().spawn([updater = m_updater.get(), responder = call.responder]() mutable {
        auto found = updater->check();
        if (found)
            responder.resolve_json(to_json_text(*found));
        else
            responder.reject(found.error().message);
    });
}

void UpdaterComponent::download_and_install(BuiltinCall& call, std::uint64_t handle, std::uint64_t channel)
{
    // Progress goes to the calling window's channel on the main thread, in the order it was sent.
    auto& app = call.app;
    // The window's label is captured rather than the window, and it is looked up again on the main
    // thread, so progress meant for a closed window is dropped. Channel 7 gives the event name
    // "__channel:7".
    auto progress = [&app, label = call.window.label(), event = fmt::format("__channel:{}", channel)](Json const& message) {
        app.run_on_main_thread([&app, label, event, script = page_event_script(event, message)] {
            if (auto* window = app.window(label))
                window->run_script(script);
        });
    };
    app.runtime().spawn([updater = m_updater.get(), handle, progress, responder = call.responder]() mutable {
        auto installed = updater->download_and_install(handle, progress);
        if (installed)
            responder.resolve_json("null");
        else
            responder.reject(installed.error().message);
    });
}

}
