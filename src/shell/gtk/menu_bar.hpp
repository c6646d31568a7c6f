#pragma once

#include "shell/menu.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace quillforge {

class App;

// The GTK menu bar of `menu` for one window. Custom items go to the app's menu-event hooks; standard items act on
// the window and the page's focused field. GTK has no Services, Hide, Hide Others or Show All (macOS keeps those in
// its application menu), so they are left out, and with them a separator that would stand doubled or at an end.
// Accelerators that the page's own field already handles (editing) are only shown; the others go into `keys`.
GtkWidget* make_gtk_menu_bar(App& app, Menu const& menu, GtkWindow* window, WebKitWebView* view, GtkAccelGroup* keys);

}
