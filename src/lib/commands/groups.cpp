/*
 * Group commands: listing every group as JSON, and creating, deleting and renaming one, each
 * against the settings file in the context. Only listing runs asynchronously and uses the
 * context's read pool; the others are synchronous.
 */
#include "lib/commands/command_areas.hpp"
#include "library/groups.hpp"
#include "library/library_listing.hpp"

namespace quillforge {

namespace {

void command_get_groups(CommandCall& call)
{
    std::string out;
    // No failure path here: whatever list_groups returns is written out and resolved.
    write_groups_json(out, list_groups(call.context.settings_file, call.context.read_pool()));
    call.resolve_json(std::move(out));
}

void command_create_group(CommandCall& call, std::string const& name)
{
    respond_group(call, create_group(call.context.settings_file, name));
}

void command_delete_group(CommandCall& call, std::string const& group_id)
{
    respond_unit(call, delete_group(call.context.settings_file, group_id));
}

void command_rename_group(CommandCall& call, std::string const& group_id, std::string const& new_name)
{
    respond_group(call, rename_group(call.context.settings_file, group_id, new_name));
}

constexpr CommandDescription table[] {
    command<command_get_groups>("get_groups", CommandMode::Async),
    command<command_create_group>("create_group", CommandMode::Sync, { { "name", ArgKind::Text } }),
    command<command_delete_group>("delete_group", CommandMode::Sync, { group_id_arg }),
    command<command_rename_group>("rename_group", CommandMode::Sync, { group_id_arg, { "newName", ArgKind::Text } }),
};

}

std::span<CommandDescription const> group_commands() { return table; }

}
