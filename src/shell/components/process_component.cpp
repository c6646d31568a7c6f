#include "shell/components/process_component.hpp"

#include "shell/app.hpp"

namespace quillforge {

namespace {

// The page is going away with the loop; the answer may not arrive, and nothing waits for it.
void exit_program(BuiltinCall& call, std::optional<int> code)
{
    call.app.exit(code.value_or(0));
    call.responder.resolve_json("null");
}

void restart_program(BuiltinCall& call)
{
    call.app.restart();
    call.responder.resolve_json("null");
}

}

std::span<BuiltinCommand const> ProcessComponent::commands() const
{
    static constexpr BuiltinCommand rows[] {
        builtin_command<exit_program>("exit", { { "code", ArgKind::Integer, lenient_arg } }),
        builtin_command<restart_program>("restart"),
    };
    return rows;
}

}
