#include "lib/commands.hpp"
#include "library/templates.hpp"

namespace quillforge {

void command_get_templates(CommandCall& call)
{
    std::string group_id;
    if (!take_arg(call, call.args().text("groupId"), group_id))
        return;
    std::string out;
    write_templates_json(out, get_templates(call.context.settings_file, group_id, call.context.read_pool()));
    call.resolve_json(std::move(out));
}

void command_get_template(CommandCall& call)
{
    auto args = call.args();
    std::string group_id, template_id;
    if (!take_arg(call, args.text("groupId"), group_id) || !take_arg(call, args.text("templateId"), template_id))
        return;
    auto found = get_template(call.context.settings_file, group_id, template_id);
    if (!found)
        return call.resolve_json("null");
    respond_template(call, std::move(*found));
}

void command_create_template(CommandCall& call)
{
    auto args = call.args();
    std::string group_id, name;
    if (!take_arg(call, args.text("groupId"), group_id) || !take_arg(call, args.text("name"), name))
        return;
    respond_template(call, create_template(call.context.settings_file, group_id, name));
}

void command_delete_template(CommandCall& call)
{
    auto args = call.args();
    std::string group_id, template_id;
    if (!take_arg(call, args.text("groupId"), group_id) || !take_arg(call, args.text("templateId"), template_id))
        return;
    respond_unit(call, delete_template(call.context.settings_file, group_id, template_id));
}

void command_rename_template(CommandCall& call)
{
    auto args = call.args();
    std::string group_id, template_id, new_name;
    if (!take_arg(call, args.text("groupId"), group_id) || !take_arg(call, args.text("templateId"), template_id)
        || !take_arg(call, args.text("newName"), new_name))
        return;
    respond_template(call, rename_template(call.context.settings_file, group_id, template_id, new_name));
}

void command_save_template(CommandCall& call)
{
    auto args = call.args();
    std::string group_id, template_id, name, content;
    std::optional<InputsMap> inputs;
    if (!take_arg(call, args.text("groupId"), group_id) || !take_arg(call, args.text("templateId"), template_id)
        || !take_arg(call, args.text("name"), name) || !take_arg(call, args.text("content"), content)
        || !take_arg(call, args.optional_inputs(), inputs))
        return;
    respond_unit(call, save_template(call.context.settings_file, group_id, template_id, name, content, inputs));
}

void command_import_template(CommandCall& call)
{
    auto args = call.args();
    std::string group_id, name, content;
    std::optional<InputsMap> inputs;
    if (!take_arg(call, args.text("groupId"), group_id) || !take_arg(call, args.text("name"), name)
        || !take_arg(call, args.text("content"), content) || !take_arg(call, args.optional_inputs(), inputs))
        return;
    respond_template(call,
        import_template(call.context.settings_file, group_id, std::move(name), std::move(content), std::move(inputs)));
}

}
