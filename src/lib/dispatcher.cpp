#include "lib/dispatcher.hpp"

#include "lib/commands/command_areas.hpp"

#include <algorithm>
#include <memory>
#include <vector>

namespace quillforge {

namespace {

// Reads the arguments where the body runs, as the body itself would; the first refusal is the answer.
void run_command(CommandSpec const& spec, CommandCall& call)
{
    auto values = read_args(ArgReader(call.request.command, call.request.args), spec.args());
    if (!values)
        return call.reject(std::move(values.error()));
    spec.run(call, *values);
}

}

std::span<CommandSpec const> command_table()
{
    static std::vector<CommandSpec> const table = [] {
        std::vector<CommandSpec> all;
        for (auto area : { platform_commands(), frontend_ready_commands(), settings_commands(), group_commands(),
                 template_commands(), instance_commands(), access_commands(), icloud_commands(), download_commands() })
            all.insert(all.end(), area.begin(), area.end());
        return all;
    }();
    return table;
}

bool invoke_handler(InvokeRequest request, CommandContext& context, std::span<CommandSpec const> table)
{
    auto it = std::ranges::find_if(table, [&](CommandSpec const& e) { return e.name == request.command; });
    if (it == table.end())
        return false;
    CommandSpec const& spec = *it;
    if (spec.mode == CommandMode::Sync) {
        CommandCall call { std::move(request), context };
        run_command(spec, call);
        return true;
    }
    auto call = std::make_shared<CommandCall>(std::move(request), context);
    context.spawn([call, &spec] { run_command(spec, *call); });
    return true;
}

}
