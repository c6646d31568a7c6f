#include "lib/app_setup.hpp"

#include "lib/menu_bar.hpp"
#include "shell/components/deep_link_component.hpp"

namespace quillforge {

Result<void> app_setup(App& app)
{
    // The scheme is declared by the desktop entry; asking at run time only reports that it cannot be done here.
    (void)app.component<DeepLinkComponent>().register_all();

    TRY(app.set_menu(describe_menu_bar(app)));

    // Window operations cannot fail in a way worth stopping for; a configuration without "main" shows nothing.
    if (auto* main = app.window("main")) {
        main->show();
        main->set_focus();
    }
    return {};
}

}
