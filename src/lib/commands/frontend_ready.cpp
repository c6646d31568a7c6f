#include "base/error.hpp"
#include "lib/commands/command_areas.hpp"
#include "lib/deep_link/deep_link_state.hpp"

namespace quillforge {

namespace {

// The page calls this once it listens for imports; a link that came before is its answer.
void command_frontend_ready(CommandCall& call)
{
    if (!call.context.deep_link_state)
        fatal("DeepLinkState is not registered");
    respond_optional_string(call, call.context.deep_link_state->mark_ready_and_take());
}

constexpr CommandDescription table[] {
    command<command_frontend_ready>("frontend_ready", CommandMode::Sync),
};

}

std::span<CommandDescription const> frontend_ready_commands() { return table; }

}
