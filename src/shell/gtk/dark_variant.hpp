#pragma once

namespace quillforge {

// Draws GTK's own widgets (menu bar, menus, dialogs) in the theme's dark variant, to match the always dark window.
// Call once GTK is initialised and before the first window is made, so none is ever drawn light first.
void use_dark_variant();

}
