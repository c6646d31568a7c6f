#pragma once

#include "shell/backend.hpp"

#include <memory>

namespace quillforge {

// Initialises GTK on the calling thread, which becomes the main thread; without a display the process ends with
// the run-failure message.
std::unique_ptr<Backend> make_backend(BackendOptions options);

}
