#pragma once

#include "lib/command_description.hpp"

#include <span>

// Each area's commands, described beside their bodies in src/lib/commands/<area>.cpp.
namespace quillforge {

// The ids most commands begin with.
inline constexpr ArgDescription group_id_arg { "groupId", ArgKind::Text };
inline constexpr ArgDescription template_id_arg { "templateId", ArgKind::Text };

std::span<CommandDescription const> access_commands();
std::span<CommandDescription const> download_commands();
std::span<CommandDescription const> frontend_ready_commands();
std::span<CommandDescription const> group_commands();
std::span<CommandDescription const> icloud_commands();
std::span<CommandDescription const> instance_commands();
std::span<CommandDescription const> platform_commands();
std::span<CommandDescription const> settings_commands();
std::span<CommandDescription const> template_commands();

}
