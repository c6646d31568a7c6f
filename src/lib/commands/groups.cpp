#include "lib/commands.hpp"
#include "library/groups.hpp"
#include "library/library_listing.hpp"

namespace quillforge {

void command_get_groups(CommandCall& call)
{
    std::string out;
    write_groups_json(out, list_groups(call.context.settings_file, call.context.read_pool()));
    call.resolve_json(std::move(out));
}

void command_create_group(CommandCall& call)
{
    std::string name;
    if (!take_arg(call, call.args().text("name"), name))
        return;
    respond_group(call, create_group(call.context.settings_file, name));
}

void command_delete_group(CommandCall& call)
{
    std::string group_id;
    if (!take_arg(call, call.args().text("groupId"), group_id))
        return;
    respond_unit(call, delete_group(call.context.settings_file, group_id));
}

void command_rename_group(CommandCall& call)
{
    auto args = call.args();
    std::string group_id, new_name;
    if (!take_arg(call, args.text("groupId"), group_id) || !take_arg(call, args.text("newName"), new_name))
        return;
    respond_group(call, rename_group(call.context.settings_file, group_id, new_name));
}

}
