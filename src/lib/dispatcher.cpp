#include "lib/dispatcher.hpp"

#include "lib/commands.hpp"

#include <algorithm>
#include <array>
#include <memory>

namespace quillforge {

std::span<CommandEntry const> command_table()
{
    static constexpr std::array table {
        CommandEntry { "platform", CommandMode::Sync, command_platform },
        CommandEntry { "frontend_ready", CommandMode::Sync, command_frontend_ready },
        CommandEntry { "check_access", CommandMode::Sync, command_check_access },
    };
    return table;
}

bool invoke_handler(InvokeRequest request, CommandContext& context, std::span<CommandEntry const> table)
{
    auto it = std::ranges::find_if(table, [&](CommandEntry const& e) { return e.name == request.command; });
    if (it == table.end())
        return false;
    auto run = it->run;
    if (it->mode == CommandMode::Sync) {
        CommandCall call { std::move(request), context };
        run(call);
        return true;
    }
    auto call = std::make_shared<CommandCall>(std::move(request), context);
    context.spawn([call, run] { run(*call); });
    return true;
}

bool invoke_handler(InvokeRequest request, CommandContext& context)
{
    return invoke_handler(std::move(request), context, command_table());
}

bool invoke_handler_once(InvokeRequest request, CommandContext& context)
{
    return invoke_handler(std::move(request), context);
}

}
