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
        CommandEntry { "get_groups", CommandMode::Async, command_get_groups },
        CommandEntry { "create_group", CommandMode::Sync, command_create_group },
        CommandEntry { "delete_group", CommandMode::Sync, command_delete_group },
        CommandEntry { "rename_group", CommandMode::Sync, command_rename_group },
        CommandEntry { "get_template", CommandMode::Sync, command_get_template },
        CommandEntry { "get_templates", CommandMode::Async, command_get_templates },
        CommandEntry { "save_template", CommandMode::Sync, command_save_template },
        CommandEntry { "get_instances", CommandMode::Async, command_get_instances },
        CommandEntry { "get_instance", CommandMode::Sync, command_get_instance },
        CommandEntry { "save_instance", CommandMode::Sync, command_save_instance },
        CommandEntry { "create_instance", CommandMode::Sync, command_create_instance },
        CommandEntry { "delete_instance", CommandMode::Sync, command_delete_instance },
        CommandEntry { "get_root_folder", CommandMode::Sync, command_get_root_folder },
        CommandEntry { "set_root_folder", CommandMode::Sync, command_set_root_folder },
        CommandEntry { "create_template", CommandMode::Sync, command_create_template },
        CommandEntry { "delete_template", CommandMode::Sync, command_delete_template },
        CommandEntry { "rename_template", CommandMode::Sync, command_rename_template },
        CommandEntry { "import_template", CommandMode::Sync, command_import_template },
        CommandEntry { "select_root_folder", CommandMode::Async, command_select_root_folder },
        CommandEntry { "check_access", CommandMode::Sync, command_check_access },
        CommandEntry { "open_privacy_settings", CommandMode::Sync, command_open_privacy_settings },
        CommandEntry { "show_group_in_finder", CommandMode::Sync, command_show_group_in_finder },
        CommandEntry { "show_template_in_finder", CommandMode::Sync, command_show_template_in_finder },
        CommandEntry { "check_icloud_status", CommandMode::Async, command_check_icloud_status },
        CommandEntry { "force_icloud_sync", CommandMode::Async, command_force_icloud_sync },
        CommandEntry { "fetch_template_from_url", CommandMode::Async, command_fetch_template_from_url },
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
