#pragma once

#include <webkit2/webkit2.h>

namespace quillforge {

// The web view's "context-menu" handler: no menu outside editable fields, and in them only the editing and spelling
// items. WebKit's own items (Back, Reload, Inspect Element …) would throw the page, and the user's edits, away.
gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult* hit, gpointer);

}
