#include "shell/gtk/dark_variant.hpp"

#include "shell/gtk/gobject_ptr.hpp"

#include <gtk/gtk.h>

namespace quillforge {

namespace {

// The dark variant draws a menu's separators barely darker than the menu itself.
constexpr char const* menu_separator_css = "menu > separator { background-color: alpha(currentColor, 0.4); }";

}

// Added as a style sheet rather than through gtk-application-prefer-dark-theme: WebKit reads that setting as the
// desktop's colour scheme, and the page's "system" theme has to keep following the desktop. A theme forced with
// GTK_THEME is left alone, as GTK itself leaves it.
void use_dark_variant()
{
    if (g_getenv("GTK_THEME"))
        return;
    char* theme = nullptr;
    g_object_get(gtk_settings_get_default(), "gtk-theme-name", &theme, nullptr);
    // Owned by GTK's cache of named themes.
    auto* dark = gtk_css_provider_get_named(theme ? theme : "Adwaita", "dark");
    g_free(theme);
    auto separators = GObjectPtr<GtkCssProvider>::adopt(gtk_css_provider_new());
    gtk_css_provider_load_from_data(separators.get(), menu_separator_css, -1, nullptr);
    // GTK loads the theme at the settings' priority; these go just above it, below the window's own background.
    auto* screen = gdk_screen_get_default();
    auto priority = GTK_STYLE_PROVIDER_PRIORITY_SETTINGS + 1;
    gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(dark), priority);
    gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(separators.get()), priority + 1);
}

}
