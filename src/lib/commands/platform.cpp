#include "lib/commands/command_areas.hpp"
#include "shell/platform/platform_name.hpp"

#include <string>

namespace quillforge {

namespace {

// The page's title bar keeps room for macOS window buttons only when this says "darwin".
void command_platform(CommandCall& call)
{
    call.resolve_json("\"" + std::string(platform_name()) + "\"");
}

constexpr CommandDescription table[] {
    command<command_platform>("platform", CommandMode::Sync),
};

}

std::span<CommandDescription const> platform_commands() { return table; }

}
