#pragma once

#include "shell/app_config.hpp"

namespace quillforge {

// The application's fixed configuration and package information.
AppContext build_app_context();

// Runs build_app_context on a thread with an 8 MiB stack and waits for it.
AppContext build_app_context_on_own_thread();

}
