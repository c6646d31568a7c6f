#pragma once

#include "shell/app.hpp"

namespace quillforge {

// Runs once when the event loop is ready and window "main" exists.
Result<void> app_setup(App& app);

}
