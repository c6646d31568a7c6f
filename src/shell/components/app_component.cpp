#include "shell/components/app_component.hpp"

#include "shell/app.hpp"

namespace quillforge {

bool AppComponent::handle(BuiltinCall& call)
{
    auto const& app = call.app;
    auto const& command = call.command;
    // The shell is built with the application, so its own version is the package's.
    if (command == "version" || command == "shell_version")
        call.responder.resolve_json(json_string(app.package().version.to_string()));
    else if (command == "name")
        call.responder.resolve_json(json_string(app.package().name));
    else if (command == "identifier")
        call.responder.resolve_json(json_string(app.config().identifier));
    else if (command == "supports_multiple_windows")
        call.responder.resolve_json("true");
    else if (command == "bundle_type")
        call.responder.resolve_json("null");
    else
        return false;
    return true;
}

}
