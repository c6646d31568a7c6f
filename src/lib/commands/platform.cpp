#include "lib/commands/command_areas.hpp"

namespace quillforge {

namespace {

// The page's title bar keeps room for macOS window buttons only when this says "darwin".
void command_platform(CommandCall& call)
{
#ifdef __APPLE__
    call.resolve_json("\"darwin\"");
#else
    call.resolve_json("\"linux\"");
#endif
}

constexpr CommandSpec table[] {
    command<command_platform>("platform", CommandMode::Sync),
};

}

std::span<CommandSpec const> platform_commands() { return table; }

}
