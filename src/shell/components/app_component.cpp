/*
 * Answers the app component's identity queries from the package and the configuration, each as
 * JSON text.
 */
#include "shell/components/app_component.hpp"

#include "shell/app.hpp"

namespace quillforge {

namespace {

// The shell is built with the application, so its own version is the package's.
void app_version(BuiltinCall& call) { call.responder.resolve_json(json_string(call.app.package().version.to_string())); }
// json_string makes the name a quoted JSON string, since resolve_json takes JSON text.
void app_name(BuiltinCall& call) { call.responder.resolve_json(json_string(call.app.package().name)); }
void app_identifier(BuiltinCall& call) { call.responder.resolve_json(json_string(call.app.config().identifier)); }
// A literal answer, the same for every call.
void supports_multiple_windows(BuiltinCall& call) { call.responder.resolve_json("true"); }
// Answers JSON null for every call.
void bundle_type(BuiltinCall& call) { call.responder.resolve_json("null"); }

}

std::span<BuiltinCommand const> AppComponent::commands() const
{
    static constexpr BuiltinCommand rows[] {
        // version and shell_version both run app_version, so they answer the same.
        builtin_command<app_version>("version"),
        builtin_command<app_version>("shell_version"),
        builtin_command<app_name>("name"),
        builtin_command<app_identifier>("identifier"),
        builtin_command<supports_multiple_windows>("supports_multiple_windows"),
        builtin_command<bundle_type>("bundle_type"),
    };
    return rows;
}

}
