#pragma once

#include <string>
#include <string_view>

namespace quillforge {

// The shell's scripts for our pages (src/shell/scripts), run in the top frame before the page's own.
std::string_view bridge_source();
std::string_view drag_region_source();
std::string_view dialog_source();
std::string_view opener_source();
// Run by the GTK back end, which holds keys after a press until the page has taken it.
std::string_view press_seen_source();
// Run in a page by a back end when the menu's Undo or Redo is chosen.
std::string_view history_step_source();

// The bridge for the window labelled `window_label`.
std::string bridge_script(std::string_view window_label);

enum class HistoryStep { Undo, Redo };

// One step back or forward in the focused field's history, or else in the web view's own.
std::string history_step_script(HistoryStep step);

}
