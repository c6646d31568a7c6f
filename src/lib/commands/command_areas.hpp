#pragma once

#include "lib/command_description.hpp"

#include <span>

// Each area's commands, described beside their bodies in src/lib/commands/<area>.cpp.
namespace quillforge {

// The ids most commands begin with.
inline constexpr ArgDescription group_id_arg { "groupId", ArgKind::Text };
inline constexpr ArgDescription template_id_arg { "templateId", ArgKind::Text };
// An editor's reads ask for the file's version (and for the failure's text instead of null), and its saves name the
// version they replace; without them the commands answer as they always have.
inline constexpr ArgDescription with_version_arg { "withVersion", ArgKind::Flag, optional_arg };
inline constexpr ArgDescription expected_version_arg { "expectedVersion", ArgKind::Text, optional_arg };
// Asked for by the page, whose JSON objects would put digits-only names first: the records' maps of inputs and values
// come as arrays of [name, value] pairs in their order. Without it the answers are as they always have been.
inline constexpr ArgDescription maps_as_pairs_arg { "mapsAsPairs", ArgKind::Flag, optional_arg };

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
