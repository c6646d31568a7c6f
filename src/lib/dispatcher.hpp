#pragma once

#include "lib/command_call.hpp"

#include <span>
#include <string_view>

namespace quillforge {

enum class CommandMode { Sync, Async };

struct CommandEntry {
    std::string_view name;
    CommandMode mode;
    void (*run)(CommandCall&);
};

// The application's commands, selected by exact, case-sensitive name.
std::span<CommandEntry const> command_table();

// Answers the request (now, or from a task on the runtime) and returns true; false for a name that is no command,
// in which case the request is dropped unanswered and the caller answers "Command {} not found".
bool invoke_handler(InvokeRequest request, CommandContext& context, std::span<CommandEntry const> table);
bool invoke_handler(InvokeRequest request, CommandContext& context);

// The shell's handler entry: takes the request by value and forwards it.
bool invoke_handler_once(InvokeRequest request, CommandContext& context);

}
