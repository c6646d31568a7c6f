/*
 * Builds the fixed application configuration: a "main" window, settings for the deep-link and
 * updater components, the embedded icon, access rules and assets, and package information that
 * uses the version parsed from the build. build_app_context_on_own_thread runs the same builder on
 * a thread with an 8 MiB stack and returns the result once the thread has been joined.
 */
#include "lib/app_context.hpp"

#include "base/error.hpp"
#include "lib/access_rules.hpp"
#include "lib/deep_link/link_scheme.hpp"
#include "lib/settings_path.hpp"
#include "lib/embedded_assets.hpp"

#include <cstring>
#include <fmt/format.h>
#include <optional>
#include <pthread.h>

namespace quillforge {

AppContext build_app_context()
{
    AppContext context;
    auto& config = context.config;
    config.product_name = "Quillforge";
    config.identifier = std::string(app_identifier);

    WindowConfig main;
    main.label = "main";
    main.page = "index.html";
    main.title = config.product_name;
    main.width = 1280;
    main.height = 720;
    main.min_width = 800;
    main.min_height = 500;
    // Window and web view show this until the page paints, so nothing white ever flashes.
    main.background = Color { 9, 9, 11, 255 };
    config.windows.push_back(std::move(main));

    config.component_settings = Json::object();
    // The deep-link component finds its schemes under "desktop"; the list holds link_scheme alone.
    config.component_settings["deep-link"] = Json { { "desktop", Json { { "schemes", Json::array({ link_scheme }) } } } };
    config.component_settings["updater"] = Json {
        { "endpoints", Json::array({ QF_UPDATE_FEED_URL }) },
        { "pubkey", QF_UPDATER_PUBKEY },
    };

    config.default_icon = embedded_window_icon();
    config.access_rules = main_window_access_rules();
    config.assets = embedded_assets();

    auto version = parse_semver(QF_APP_VERSION);
    // A malformed build version stops the program at start-up instead of producing a context.
    if (!version)
        fatal(fmt::format("invalid version \"{}\"", QF_APP_VERSION));
    context.package = PackageInfo {
        .name = config.product_name,
        .version = std::move(*version),
        .authors = "The Quillforge developers",
        .description = "Quillforge - A cross-platform prompt manager",
        .short_name = "quillforge",
    };
    return context;
}

AppContext build_app_context_on_own_thread()
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    if (int error = pthread_attr_setstacksize(&attributes, 8 * 1024 * 1024); error != 0)
        fatal(fmt::format("unable to create thread with 8MiB stack: {}", os_error(error).message));
    // The thread fills this optional through its void* argument; if it is still empty after the
    // join, nothing was built.
    std::optional<AppContext> result;
    pthread_t thread;
    int error = pthread_create(
        &thread, &attributes,
        [](void* out) -> void* {
            pthread_setname_np(pthread_self(), "app-context");
            static_cast<std::optional<AppContext>*>(out)->emplace(build_app_context());
            return nullptr;
        },
        &result);
    pthread_attr_destroy(&attributes);
    if (error != 0)
        fatal(fmt::format("unable to create thread with 8MiB stack: {}", os_error(error).message));
    // Joining before reading result makes sure the thread's write is complete before it is read.
    pthread_join(thread, nullptr);
    if (!result)
        fatal("building the application configuration failed");
    return std::move(*result);
}

}
