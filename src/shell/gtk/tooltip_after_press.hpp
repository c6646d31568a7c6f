#pragma once

#include <gtk/gtk.h>

namespace quillforge {

// Keeps `view` from showing a tool tip after a press until the pointer moves, as a native button does. WebKit learns
// what lies under a resting pointer only when it moves, and its tool tip of the pressed control can arrive after the
// press: shown then, it would stay over whatever the press opened, a dialog's backdrop say.
void hide_tooltips_after_press(GtkWidget* view);

}
