#pragma once

#include "lib/command_description.hpp"

#include <span>

namespace quillforge {

// The application's commands, collected from the areas' tables; selected by exact, case-sensitive name.
std::span<CommandDescription const> command_table();

// Answers the request (now, or from a task on the runtime) and returns true; false for a name that is no command,
// in which case the request is dropped unanswered and the caller answers "Command {} not found". Tests pass their
// own table.
bool invoke_handler(
    InvokeRequest request, CommandContext& context, std::span<CommandDescription const> table = command_table());

}
