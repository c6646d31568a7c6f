#include "lib/app_setup.hpp"

namespace quillforge {

Result<void> app_setup(App& app)
{
    // Window operations cannot fail in a way worth stopping for; a configuration without "main" shows nothing.
    if (auto* main = app.window("main")) {
        main->show();
        main->set_focus();
    }
    return {};
}

}
