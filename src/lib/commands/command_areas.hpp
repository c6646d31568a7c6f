#pragma once

#include "lib/command_spec.hpp"

#include <span>

// Each area's commands, described beside their bodies in src/lib/commands/<area>.cpp.
namespace quillforge {

// The ids most commands begin with.
inline constexpr ArgSpec group_id_arg { "groupId", ArgKind::Text };
inline constexpr ArgSpec template_id_arg { "templateId", ArgKind::Text };

std::span<CommandSpec const> access_commands();
std::span<CommandSpec const> download_commands();
std::span<CommandSpec const> frontend_ready_commands();
std::span<CommandSpec const> group_commands();
std::span<CommandSpec const> icloud_commands();
std::span<CommandSpec const> instance_commands();
std::span<CommandSpec const> platform_commands();
std::span<CommandSpec const> settings_commands();
std::span<CommandSpec const> template_commands();

}
