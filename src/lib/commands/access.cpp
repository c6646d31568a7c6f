#include "lib/commands.hpp"

#include "base/timestamp.hpp"
#include "library/access_check.hpp"
#include "library/show_folder.hpp"

namespace quillforge {

void command_check_access(CommandCall& call)
{
    auto folder = call.args().text("folderPath");
    if (!folder)
        return call.reject(folder.error());
    respond_access_check(call, check_access(*folder, now_iso8601_utc()));
}

void command_open_privacy_settings(CommandCall& call)
{
    respond_unit(call, call.context.open_url(std::string(privacy_settings_url)));
}

void command_show_group_in_finder(CommandCall& call)
{
    auto group = call.args().text("groupId");
    if (!group)
        return call.reject(group.error());
    respond_unit(call, show_library_folder(call.context.settings_file, { *group }, call.context.open_path));
}

void command_show_template_in_finder(CommandCall& call)
{
    auto args = call.args();
    auto group = args.text("groupId");
    if (!group)
        return call.reject(group.error());
    auto tmpl = args.text("templateId");
    if (!tmpl)
        return call.reject(tmpl.error());
    respond_unit(call, show_library_folder(call.context.settings_file, { *group, *tmpl }, call.context.open_path));
}

}
