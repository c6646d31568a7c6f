/*
 * Finds a call's command by name in the component's table and runs that row, answering any failure
 * as a refusal.
 */
#include "shell/component.hpp"

#include <algorithm>
#include <fmt/format.h>

namespace quillforge {

bool Component::handle(BuiltinCall& call)
{
    auto rows = commands();
    auto row = std::ranges::find(rows, call.command, &BuiltinCommand::name);
    if (row == rows.end())
        return false;
    JsonArgReader reader(fmt::format("plugin:{}|{}", name(), call.command), call.args, ArgWording::Brief);
    // The call counts as handled even when it was refused.
    if (auto ran = row->run(*this, call, reader); !ran)
        call.responder.reject(std::move(ran.error().message));
    return true;
}

}
