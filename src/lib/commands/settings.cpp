/*
 * Root-folder settings commands: reading, setting, and picking the library root folder through the
 * context's folder picker. Only picking runs asynchronously.
 */
#include "lib/commands/command_areas.hpp"
#include "library/root_folder.hpp"

namespace quillforge {

namespace {

void command_get_root_folder(CommandCall& call)
{
    respond_optional_string(call, get_root_folder(call.context.settings_file));
}

void command_set_root_folder(CommandCall& call, std::string folder_path)
{
    respond_unit(call, set_root_folder(call.context.settings_file, std::move(folder_path)));
}

void command_select_root_folder(CommandCall& call)
{
    // A cancelled pick is presumably answered as none through respond_optional_string.
    respond_optional_string(call, select_root_folder(call.context.settings_file, call.context.pick_folder));
}

constexpr CommandDescription table[] {
    command<command_get_root_folder>("get_root_folder", CommandMode::Sync),
    command<command_set_root_folder>("set_root_folder", CommandMode::Sync, { { "folderPath", ArgKind::Text } }),
    command<command_select_root_folder>("select_root_folder", CommandMode::Async),
};

}

std::span<CommandDescription const> settings_commands() { return table; }

}
