#pragma once

#include "shell/menu.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace quillforge {

class App;

// The GTK menu bar of `menu` for one window. Custom items go to the app's menu-event hooks; standard items act on
// the window and the page's focused field. GTK has no Services, Hide, Hide Others or Show All (macOS keeps those in
// its application menu), so they are left out, and with them a separator that would stand doubled or at an end.
// Editing accelerators are only shown: the web view or the page handles those keys in the focused field; the others
// go into `keys`.
GtkWidget* make_gtk_menu_bar(App& app, Menu const& menu, GtkWindow* window, WebKitWebView* view, GtkAccelGroup* keys);

}
