#include "lib/commands.hpp"
#include "library/root_folder.hpp"

namespace quillforge {

void command_get_root_folder(CommandCall& call)
{
    respond_optional_string(call, get_root_folder(call.context.settings_file));
}

void command_set_root_folder(CommandCall& call)
{
    std::string folder_path;
    if (!take_arg(call, call.args().text("folderPath"), folder_path))
        return;
    respond_unit(call, set_root_folder(call.context.settings_file, std::move(folder_path)));
}

void command_select_root_folder(CommandCall& call)
{
    respond_optional_string(call, select_root_folder(call.context.settings_file, call.context.pick_folder));
}

}
