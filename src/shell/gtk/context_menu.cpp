/*
 * Strips WebKit's context menu down to its editing and spelling items. on_context_menu copies the
 * item list, then removes every other item and every separator that does not stand between two
 * kept items. It returns TRUE, which keeps WebKit from showing any menu, when the hit is not
 * editable or when nothing is left.
 */
#include "shell/gtk/context_menu.hpp"

#include <algorithm>
#include <array>
#include <vector>

namespace quillforge {

namespace {

bool is_editing_item(WebKitContextMenuItem* item)
{
    static constexpr std::array editing {
        WEBKIT_CONTEXT_MENU_ACTION_CUT,
        WEBKIT_CONTEXT_MENU_ACTION_COPY,
        WEBKIT_CONTEXT_MENU_ACTION_PASTE,
        WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT,
        WEBKIT_CONTEXT_MENU_ACTION_DELETE,
        WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL,
        WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS,
        WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND,
        WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING,
        WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING,
        WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR,
    };
    return std::ranges::find(editing, webkit_context_menu_item_get_stock_action(item)) != editing.end();
}

}

gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult* hit, gpointer)
{
    if (!webkit_hit_test_result_context_is_editable(hit))
        return TRUE;
    // Copied first, since removing items while walking the menu's own list would change that list
    // under the walk.
    std::vector<WebKitContextMenuItem*> items;
    for (GList* it = webkit_context_menu_get_items(menu); it; it = it->next)
        items.push_back(WEBKIT_CONTEXT_MENU_ITEM(it->data));
    // Separators are kept only between two kept items.
    bool after_item = false;
    WebKitContextMenuItem* separator = nullptr;
    for (auto* item : items) {
        if (webkit_context_menu_item_is_separator(item)) {
            // Example: Back, separator, Cut, separator, separator, Copy, separator leaves Cut,
            // separator, Copy; the leading, doubled and trailing separators go.
            if (!after_item || separator)
                webkit_context_menu_remove(menu, item);
            else
                separator = item;
        } else if (is_editing_item(item)) {
            after_item = true;
            separator = nullptr;
        } else {
            webkit_context_menu_remove(menu, item);
        }
    }
    if (separator)
        webkit_context_menu_remove(menu, separator);
    return webkit_context_menu_get_n_items(menu) == 0;
}

}
