#pragma once

#include "lib/command_call.hpp"

// One entry point per command: reads the arguments in order, runs the body, answers.
namespace quillforge {

void command_platform(CommandCall& call);
void command_frontend_ready(CommandCall& call);
void command_check_access(CommandCall& call);

}
