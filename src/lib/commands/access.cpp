/*
 * Commands about reaching the library on disk: checking a folder's access, opening
 * privacy_settings_url, and revealing a group's or a template's folder through the context's
 * open_path. All four run synchronously and answer through respond_access_check or respond_unit.
 */
#include "base/timestamp.hpp"
#include "lib/commands/command_areas.hpp"
#include "library/access_check.hpp"
#include "library/show_folder.hpp"

namespace quillforge {

namespace {

void command_check_access(CommandCall& call, std::string const& folder)
{
    // The current time is passed in as ISO 8601 UTC text rather than read inside check_access.
    respond_access_check(call, check_access(folder, now_iso8601_utc()));
}

void command_open_privacy_settings(CommandCall& call)
{
    respond_unit(call, call.context.open_url(std::string(privacy_settings_url)));
}

void command_show_group_in_finder(CommandCall& call, std::string const& group)
{
    respond_unit(call, show_library_folder(call.context.settings_file, { group }, call.context.open_path));
}

void command_show_template_in_finder(CommandCall& call, std::string const& group, std::string const& tmpl)
{
    // The folder is named by its ids: the group alone for a group's folder, the group then the
    // template here.
    respond_unit(call, show_library_folder(call.context.settings_file, { group, tmpl }, call.context.open_path));
}

constexpr CommandDescription table[] {
    command<command_check_access>("check_access", CommandMode::Sync, { { "folderPath", ArgKind::Text } }),
    command<command_open_privacy_settings>("open_privacy_settings", CommandMode::Sync),
    command<command_show_group_in_finder>("show_group_in_finder", CommandMode::Sync, { group_id_arg }),
    command<command_show_template_in_finder>(
        "show_template_in_finder", CommandMode::Sync, { group_id_arg, template_id_arg }),
};

}

std::span<CommandDescription const> access_commands() { return table; }

}
