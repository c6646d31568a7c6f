/*
 * Declares one entry point for each of the application's commands, each given only the
 * CommandCall, which carries both the request and the context. The set matches the names the area
 * tables register, from "platform" to "fetch_template_from_url".
 */
#pragma once

#include "lib/command_call.hpp"

// One entry point per command: reads the arguments in order, runs the body, answers.
namespace quillforge {

// The order follows the dispatcher's order of areas: platform, frontend_ready, settings, groups,
// templates, instances, access, iCloud, then download.
void command_platform(CommandCall& call);
void command_frontend_ready(CommandCall& call);
void command_get_root_folder(CommandCall& call);
void command_set_root_folder(CommandCall& call);
void command_select_root_folder(CommandCall& call);
void command_get_groups(CommandCall& call);
void command_create_group(CommandCall& call);
void command_delete_group(CommandCall& call);
void command_rename_group(CommandCall& call);
void command_get_templates(CommandCall& call);
void command_get_template(CommandCall& call);
void command_create_template(CommandCall& call);
void command_delete_template(CommandCall& call);
void command_rename_template(CommandCall& call);
void command_save_template(CommandCall& call);
void command_import_template(CommandCall& call);
void command_get_instances(CommandCall& call);
void command_get_instance(CommandCall& call);
void command_create_instance(CommandCall& call);
void command_save_instance(CommandCall& call);
void command_delete_instance(CommandCall& call);
void command_check_access(CommandCall& call);
void command_open_privacy_settings(CommandCall& call);
void command_show_group_in_finder(CommandCall& call);
void command_show_template_in_finder(CommandCall& call);
void command_check_icloud_status(CommandCall& call);
void command_force_icloud_sync(CommandCall& call);
void command_fetch_template_from_url(CommandCall& call);

}
