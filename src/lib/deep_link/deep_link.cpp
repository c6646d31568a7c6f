#include "lib/deep_link/deep_link.hpp"

#include "lib/deep_link/deep_link_state.hpp"
#include "lib/deep_link/import_link.hpp"
#include "shell/app.hpp"

#include <cstddef>

namespace quillforge {

void handle_deep_link_url(App& app, DeepLinkState& state, std::string_view link)
{
    auto address = import_template_address(link);
    if (!address)
        return;
    // Sent only after the state has let go of its locks.
    if (auto to_send = state.park_unless_ready(std::move(*address)))
        emit_import_template(app, std::move(*to_send));
}

void emit_import_template(App& app, std::string url) { app.emit("deep-link:import-template", Json(std::move(url))); }

void handle_start_arguments(App& app, DeepLinkState& state, std::vector<std::string> const& args)
{
    for (std::size_t i = 1; i < args.size(); ++i)
        handle_deep_link_url(app, state, args[i]);
}

void on_second_instance(App& app, DeepLinkState& state, std::vector<std::string> const& args)
{
    // Queued on the main thread ahead of any event the links below send, so the window is up before they arrive.
    app.run_on_main_thread([&app] {
        auto* main = app.window("main");
        if (!main)
            return;
        if (main->is_minimized())
            main->unminimize();
        main->show();
        main->set_focus();
    });
    for (auto const& arg : args) {
        if (is_link_argument(arg))
            handle_deep_link_url(app, state, arg);
    }
}

}
