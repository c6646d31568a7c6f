#pragma once

#include "shell/backend.hpp"

#include <memory>
#include <string>

namespace quillforge {

struct GtkBackendOptions {
    // Names the web view's data folders.
    std::string identifier;
    bool automation = false;
};

// Initialises GTK on the calling thread, which becomes the main thread; without a display the process ends with
// the run-failure message.
std::unique_ptr<Backend> make_gtk_backend(GtkBackendOptions options);

}
