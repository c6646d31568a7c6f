/*
 * Builds and runs the application shell. It first settles single-instance ownership, then
 * registers components and the setup and menu hooks on an AppBuilder, fills one shared
 * CommandContext, and hands control to builder.run, whose result is returned. The deep-link state
 * is owned by the builder and referenced by both the second-instance callback and the
 * start-argument handler, so links from the first launch and from later launches land in the same
 * state.
 */
#include "lib/run_app.hpp"

#include "lib/access_rules.hpp"
#include "lib/app_context.hpp"
#include "lib/app_setup.hpp"
#include "lib/command_context.hpp"
#include "lib/deep_link/deep_link.hpp"
#include "lib/deep_link/deep_link_state.hpp"
#include "lib/dispatcher.hpp"
#include "lib/menu_bar.hpp"
#include "lib/settings_path.hpp"
#include "shell/builder.hpp"
#include "shell/components/deep_link_component.hpp"
#include "shell/components/dialog_component.hpp"
#include "shell/components/opener_component.hpp"
#include "shell/components/process_component.hpp"
#include "shell/components/single_instance_component.hpp"
#include "shell/platform/opener.hpp"
#include "shell/updater/updater_component.hpp"

#include QF_BACKEND_HEADER

#include <algorithm>
#include <memory>
#include <string_view>

namespace quillforge {

int run_app(int argc, char** argv)
{
    BuildOptions options;
    // "--automation" counts anywhere after the program name; argv[0] is skipped.
    options.automation = std::any_of(argv + 1, argv + argc, [](char const* arg) { return std::string_view(arg) == "--automation"; });

    std::vector<std::string> args(argv, argv + argc);
    // Before anything else starts, GTK above all: a second launch hands over and ends, and needs no display.
    auto guard = SingleInstanceComponent::claim_or_hand_over(app_identifier, args);
    AppBuilder builder;
    // Registered with the shell, which keeps it for the life of the process; whoever needs it is handed this one.
    auto& deep_link_state = builder.manage<DeepLinkState>();
    // A later launch's working folder is not used: its links are whole URLs.
    builder.component(std::make_unique<SingleInstanceComponent>(std::move(guard),
        [&deep_link_state](App& app, std::vector<std::string> const& args, std::string const&) {
            on_second_instance(app, deep_link_state, args);
        }));
    auto dialog = std::make_unique<DialogComponent>();
    // The reference must be taken before the move, because `dialog` is empty afterwards and the
    // component then lives in the builder.
    auto& dialogs = *dialog;
    builder.component(std::move(dialog));
    builder.component(std::make_unique<OpenerComponent>(opener_url_scope()));
    builder.component(std::make_unique<DeepLinkComponent>(args,
        [&deep_link_state](App& app, std::vector<std::string> const& args) {
            handle_start_arguments(app, deep_link_state, args);
        }));
    builder.component(std::make_unique<UpdaterComponent>());
    builder.component(std::make_unique<ProcessComponent>());
    builder.setup(app_setup);
    builder.on_menu_event(on_menu_event);

    auto context = std::make_shared<CommandContext>();
    context->settings_file = settings_file_path();
    // The runtime is captured by reference, so this spawner is usable only while the builder
    // exists.
    context->spawn = [&runtime = builder.runtime()](std::function<void()> task) { runtime.spawn(std::move(task)); };
    // One runtime thread is kept out of the read helpers' count: 8 threads gives 7 helpers.
    context->read_helpers = builder.runtime().threads() - 1;
    context->deep_link_state = &deep_link_state;
    context->open_path = open_path_with_default_app;
    context->open_url = open_uri_with_default_app;
    context->pick_folder = [&dialogs](FolderChoice choose) { dialogs.pick_folder(std::move(choose)); };
    // The lambda holds a copy of the shared_ptr, so the context lives as long as the handler does.
    builder.command_handler([context](InvokeRequest request) { return invoke_handler(std::move(request), *context); });

    return builder.run(build_app_context_on_own_thread(), make_backend, options);
}

}
