/*
 * Finds a command by name in a table and runs it, either on the calling thread or as a task
 * spawned through the context, reading its arguments inside the run so that a refusal is answered
 * as a rejection. The default table is built once from the area tables.
 */
#include "lib/dispatcher.hpp"

#include "lib/commands/command_areas.hpp"

#include <algorithm>
#include <memory>
#include <vector>

namespace quillforge {

namespace {

// Reads the arguments where the body runs, as the body itself would; the first refusal is the answer.
void run_command(CommandDescription const& description, CommandCall& call)
{
    auto ran = description.run(call, ArgReader(call.request.command, call.request.args));
    if (!ran)
        call.reject(std::move(ran.error()));
}

}

std::span<CommandDescription const> command_table()
{
    // Built on the first call by joining the area tables in this order; since lookup takes the
    // first match, a name listed twice would go to the earlier area.
    static std::vector<CommandDescription> const table = [] {
        std::vector<CommandDescription> all;
        for (auto area : { platform_commands(), frontend_ready_commands(), settings_commands(), group_commands(),
                 template_commands(), instance_commands(), access_commands(), icloud_commands(), download_commands() })
            all.insert(all.end(), area.begin(), area.end());
        return all;
    }();
    return table;
}

bool invoke_handler(InvokeRequest request, CommandContext& context, std::span<CommandDescription const> table)
{
    auto it = std::ranges::find_if(table, [&](CommandDescription const& e) { return e.name == request.command; });
    if (it == table.end())
        return false;
    CommandDescription const& description = *it;
    if (description.mode == CommandMode::Sync) {
        CommandCall call { std::move(request), context };
        run_command(description, call);
        return true;
    }
    // The async call is shared so that it outlives this function. description is captured by
    // reference, so whatever table is passed must outlive the task, which command_table's static
    // does.
    auto call = std::make_shared<CommandCall>(std::move(request), context);
    context.spawn([call, &description] { run_command(description, *call); });
    return true;
}

}
