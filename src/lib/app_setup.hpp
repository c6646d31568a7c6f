#pragma once

#include "shell/app.hpp"

namespace quillforge {

// Runs once when the event loop is ready and window "main" exists: installs the menu bar and brings the window up.
Result<void> app_setup(App& app);

}
