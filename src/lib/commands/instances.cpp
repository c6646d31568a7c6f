#include "lib/commands.hpp"
#include "library/instances.hpp"

namespace quillforge {

namespace {

// name, description, content, inputs and values, in the order both writing commands read them.
bool take_instance_fields(CommandCall& call, ArgReader const& args, InstanceFields& fields)
{
    return take_arg(call, args.text("name"), fields.name) && take_arg(call, args.text("description"), fields.description)
        && take_arg(call, args.text("content"), fields.content) && take_arg(call, args.inputs(), fields.inputs)
        && take_arg(call, args.values(), fields.values);
}

}

void command_get_instances(CommandCall& call)
{
    auto args = call.args();
    std::string group_id, template_id;
    if (!take_arg(call, args.text("groupId"), group_id) || !take_arg(call, args.text("templateId"), template_id))
        return;
    std::string out;
    write_instances_json(out, get_instances(call.context.settings_file, group_id, template_id, call.context.read_pool()));
    call.resolve_json(std::move(out));
}

void command_get_instance(CommandCall& call)
{
    auto args = call.args();
    std::string group_id, template_id, instance_id;
    if (!take_arg(call, args.text("groupId"), group_id) || !take_arg(call, args.text("templateId"), template_id)
        || !take_arg(call, args.text("instanceId"), instance_id))
        return;
    auto found = get_instance(call.context.settings_file, group_id, template_id, instance_id);
    if (!found)
        return call.resolve_json("null");
    respond_instance(call, std::move(*found));
}

void command_create_instance(CommandCall& call)
{
    auto args = call.args();
    std::string group_id, template_id;
    InstanceFields fields;
    if (!take_arg(call, args.text("groupId"), group_id) || !take_arg(call, args.text("templateId"), template_id)
        || !take_instance_fields(call, args, fields))
        return;
    respond_instance(call, create_instance(call.context.settings_file, group_id, template_id, std::move(fields)));
}

void command_save_instance(CommandCall& call)
{
    auto args = call.args();
    std::string group_id, template_id, instance_id;
    InstanceFields fields;
    if (!take_arg(call, args.text("groupId"), group_id) || !take_arg(call, args.text("templateId"), template_id)
        || !take_arg(call, args.text("instanceId"), instance_id) || !take_instance_fields(call, args, fields))
        return;
    respond_unit(call, save_instance(call.context.settings_file, group_id, template_id, instance_id, fields));
}

void command_delete_instance(CommandCall& call)
{
    auto args = call.args();
    std::string group_id, template_id, instance_id;
    if (!take_arg(call, args.text("groupId"), group_id) || !take_arg(call, args.text("templateId"), template_id)
        || !take_arg(call, args.text("instanceId"), instance_id))
        return;
    respond_unit(call, delete_instance(call.context.settings_file, group_id, template_id, instance_id));
}

}
