/*
 * Builds a window's GTK menu bar from a Menu. For each submenu, item_widget turns items into
 * widgets, taking the titles and accelerators of standard items from standard_item and leaving out
 * roles it returns none for. make_gtk_menu_bar then collapses the separators around the items left
 * out. Each item's activate handler gets a heap ItemAction holding a copy of the item, freed by
 * free_action when the handler goes with its widget. act then sends custom items to the app and
 * standard items to the window or web view.
 */
#include "shell/gtk/menu_bar.hpp"

#include "shell/app.hpp"
#include "shell/injected_scripts.hpp"

#include <optional>
#include <string>

namespace quillforge {

namespace {

struct Standard {
    std::string title;
    char const* accelerator = nullptr;
    // Shown beside the title only: the web view (cut, copy, paste, select all) or the page (undo, redo) acts on these
    // keys in the focused field.
    bool shown_only = false;
};

// Example: Quit in an app whose product name is Editor gives the title "Quit Editor" and Ctrl+Q.
// Services, Hide, Hide Others and Show All give none, so no widget is made for them.
std::optional<Standard> standard_item(PredefinedItem role, std::string const& app_name)
{
    switch (role) {
    case PredefinedItem::About:
        return Standard { "About " + app_name };
    case PredefinedItem::Quit:
        return Standard { "Quit " + app_name, "<Primary>q" };
    case PredefinedItem::Undo:
        return Standard { "Undo", "<Primary>z", true };
    case PredefinedItem::Redo:
        return Standard { "Redo", "<Primary><Shift>z", true };
    case PredefinedItem::Cut:
        return Standard { "Cut", "<Primary>x", true };
    case PredefinedItem::Copy:
        return Standard { "Copy", "<Primary>c", true };
    case PredefinedItem::Paste:
        return Standard { "Paste", "<Primary>v", true };
    case PredefinedItem::SelectAll:
        return Standard { "Select All", "<Primary>a", true };
    case PredefinedItem::Fullscreen:
        return Standard { "Toggle Full Screen", "F11" };
    case PredefinedItem::Minimize:
        return Standard { "Minimize", "<Primary>m" };
    case PredefinedItem::Zoom:
        return Standard { "Zoom" };
    case PredefinedItem::Services:
    case PredefinedItem::Hide:
    case PredefinedItem::HideOthers:
    case PredefinedItem::ShowAll:
        break;
    }
    return std::nullopt;
}

// What one item does when chosen; owned by its GTK item.
struct ItemAction {
    // Raw pointers: the app, window and view must outlive the item's widget, whose handler uses
    // them.
    App* app;
    GtkWindow* window;
    WebKitWebView* view;
    // A copy, so the action does not depend on the Menu it was built from.
    MenuItem item;
};

void show_about(GtkWindow* parent, AboutMetadata const& about)
{
    auto* dialog = gtk_about_dialog_new();
    auto* box = GTK_ABOUT_DIALOG(dialog);
    gtk_about_dialog_set_program_name(box, about.name.c_str());
    gtk_about_dialog_set_version(box, about.version.c_str());
    gtk_about_dialog_set_copyright(box, about.copyright.c_str());
    // The web site stays out of the box, as in the macOS About panel.
    // Without a logo of its own the box shows a missing-image sign: it shows the window's icon instead.
    if (auto* icon = gtk_window_get_icon(parent)) {
        // Scaled to 64 by 64 whatever the icon's shape; the scaled copy is ours and is released
        // once handed to the dialog.
        constexpr int logo_size = 64;
        auto* logo = gdk_pixbuf_scale_simple(icon, logo_size, logo_size, GDK_INTERP_BILINEAR);
        gtk_about_dialog_set_logo(box, logo);
        g_object_unref(logo);
    }
    gtk_window_set_transient_for(GTK_WINDOW(dialog), parent);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    // Any response, closing included, destroys the box.
    g_signal_connect(dialog, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
    gtk_widget_show(dialog);
}

GdkWindowState window_state(GtkWindow* window)
{
    auto* gdk_window = gtk_widget_get_window(GTK_WIDGET(window));
    // A window not yet realised has no GdkWindow and reads as no state, so Toggle Full Screen then
    // goes full screen.
    return gdk_window ? gdk_window_get_state(gdk_window) : GdkWindowState(0);
}

void run_script(WebKitWebView* view, std::string const& script)
{
    // The result is not awaited: no callback is given.
    webkit_web_view_evaluate_javascript(view, script.c_str(), gssize(script.size()), nullptr, nullptr, nullptr, nullptr,
        nullptr);
}

void act(ItemAction const& action)
{
    // Custom items answer by their id through the app's menu-event hook.
    if (action.item.kind == MenuItem::Kind::Custom)
        return action.app->dispatch_menu_event(action.item.id);
    auto* window = action.window;
    auto edit = [&](char const* command) { webkit_web_view_execute_editing_command(action.view, command); };
    switch (action.item.role) {
    case PredefinedItem::About:
        return show_about(window, action.item.about.value_or(AboutMetadata {}));
    case PredefinedItem::Quit:
        return action.app->request_quit();
    case PredefinedItem::Undo:
        return run_script(action.view, history_step_script(HistoryStep::Undo));
    case PredefinedItem::Redo:
        return run_script(action.view, history_step_script(HistoryStep::Redo));
    case PredefinedItem::Cut:
        return edit(WEBKIT_EDITING_COMMAND_CUT);
    case PredefinedItem::Copy:
        return edit(WEBKIT_EDITING_COMMAND_COPY);
    case PredefinedItem::Paste:
        return edit(WEBKIT_EDITING_COMMAND_PASTE);
    case PredefinedItem::SelectAll:
        return edit(WEBKIT_EDITING_COMMAND_SELECT_ALL);
    case PredefinedItem::Fullscreen:
        return window_state(window) & GDK_WINDOW_STATE_FULLSCREEN ? gtk_window_unfullscreen(window)
                                                                    : gtk_window_fullscreen(window);
    case PredefinedItem::Minimize:
        return gtk_window_iconify(window);
    case PredefinedItem::Zoom:
        return gtk_window_is_maximized(window) ? gtk_window_unmaximize(window) : gtk_window_maximize(window);
    // Not reached: item_widget makes no widget for these roles.
    case PredefinedItem::Services:
    case PredefinedItem::Hide:
    case PredefinedItem::HideOthers:
    case PredefinedItem::ShowAll:
        return;
    }
}

void on_activate(GtkMenuItem*, gpointer data) { act(*static_cast<ItemAction*>(data)); }

// Runs when the handler's closure is destroyed along with the widget, so each ItemAction is freed
// once.
void free_action(gpointer data, GClosure*) { delete static_cast<ItemAction*>(data); }

void set_accelerator(GtkWidget* widget, Standard const& standard, GtkAccelGroup* keys)
{
    if (!standard.accelerator)
        return;
    guint key = 0;
    GdkModifierType mods {};
    gtk_accelerator_parse(standard.accelerator, &key, &mods);
    // For shown-only items the label alone shows the key, so GTK does not act on it and the key
    // reaches the focused field. The other items go into `keys`, and GTK activates the item on
    // that key.
    if (standard.shown_only)
        gtk_accel_label_set_accel(GTK_ACCEL_LABEL(gtk_bin_get_child(GTK_BIN(widget))), key, mods);
    else
        gtk_widget_add_accelerator(widget, "activate", keys, key, mods, GTK_ACCEL_VISIBLE);
}

// None for an item this platform leaves out.
GtkWidget* item_widget(App& app, MenuItem const& item, GtkWindow* window, WebKitWebView* view, GtkAccelGroup* keys)
{
    if (item.kind == MenuItem::Kind::Separator)
        return gtk_separator_menu_item_new();
    GtkWidget* widget = nullptr;
    if (item.kind == MenuItem::Kind::Custom) {
        widget = gtk_menu_item_new_with_label(item.title.c_str());
    } else {
        auto standard = standard_item(item.role, app.config().product_name);
        if (!standard)
            return nullptr;
        widget = gtk_menu_item_new_with_label(standard->title.c_str());
        set_accelerator(widget, *standard, keys);
    }
    // Disabled items still get their handler; GTK does not activate an insensitive item.
    gtk_widget_set_sensitive(widget, item.enabled);
    g_signal_connect_data(widget, "activate", G_CALLBACK(on_activate), new ItemAction { &app, window, view, item },
        free_action, GConnectFlags(0));
    return widget;
}

}

GtkWidget* make_gtk_menu_bar(App& app, Menu const& menu, GtkWindow* window, WebKitWebView* view, GtkAccelGroup* keys)
{
    auto* bar = gtk_menu_bar_new();
    for (auto const& submenu : menu.submenus) {
        auto* items = gtk_menu_new();
        gtk_menu_set_accel_group(GTK_MENU(items), keys);
        GtkWidget* last = nullptr;
        // Starts true so that leading separators are skipped.
        bool last_is_separator = true;
        for (auto const& item : submenu.items) {
            bool separator = item.kind == MenuItem::Kind::Separator;
            // Example: About, separator, Hide, separator, Quit gives About, separator, Quit. Hide
            // is left out without changing last_is_separator, so the second separator counts as
            // doubled.
            if (separator && last_is_separator)
                continue;
            auto* widget = item_widget(app, item, window, view, keys);
            if (!widget)
                continue;
            gtk_menu_shell_append(GTK_MENU_SHELL(items), widget);
            last = widget;
            last_is_separator = separator;
        }
        // At most one separator can end the menu, since doubles were skipped; it is removed here.
        if (last && last_is_separator)
            gtk_widget_destroy(last);
        // A submenu whose items were all left out still gets its title, with an empty menu.
        auto* title = gtk_menu_item_new_with_label(submenu.title.c_str());
        gtk_widget_set_sensitive(title, submenu.enabled);
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(title), items);
        gtk_menu_shell_append(GTK_MENU_SHELL(bar), title);
    }
    return bar;
}

}
