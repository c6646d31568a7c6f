/*
 * Describes the application menu and reacts to its two custom items: "check-updates" becomes the
 * event menu:check-updates with an empty payload for the page, and "help-website" opens
 * product_website with the default app.
 */
#include "lib/menu_bar.hpp"

#include "shell/app.hpp"
#include "shell/platform/opener.hpp"

namespace quillforge {

Menu describe_menu_bar(App const& app)
{
    auto const& name = app.config().product_name;
    // The About box shows the configured product name and the package version as text.
    AboutMetadata about { name, app.package().version.to_string(), about_credit, product_website };
    using enum PredefinedItem;
    auto item = predefined_menu_item;
    // The first submenu is titled with the configured product name, not a fixed string.
    return Menu { {
        Submenu { name, true,
            { about_menu_item(std::move(about)), custom_menu_item("check-updates", "Check for Updates\u2026"),
                menu_separator(), item(Services), menu_separator(), item(Hide), item(HideOthers), item(ShowAll),
                menu_separator(), item(Quit) } },
        Submenu { "Edit", true,
            { item(Undo), item(Redo), menu_separator(), item(Cut), item(Copy), item(Paste), item(SelectAll) } },
        Submenu { "View", true, { item(Fullscreen) } },
        Submenu { "Window", true, { item(Minimize), item(Zoom) } },
        Submenu { "Help", true, { custom_menu_item("help-website", name + " Website") } },
    } };
}

void on_menu_event(App& app, std::string const& menu_id)
{
    // Any other id passes both branches and does nothing; the opener's result is discarded, so a
    // failure to open the site goes unreported.
    if (menu_id == "check-updates") {
        app.emit("menu:check-updates", Json());
    } else if (menu_id == "help-website") {
        (void)open_uri_with_default_app(product_website);
    }
}

}
