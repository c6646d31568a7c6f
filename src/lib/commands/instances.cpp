#include "lib/commands/command_areas.hpp"
#include "library/instances.hpp"

namespace quillforge {

namespace {

void command_get_instances(CommandCall& call, std::string const& group_id, std::string const& template_id)
{
    std::string out;
    write_instances_json(out, get_instances(call.context.settings_file, group_id, template_id, call.context.read_pool()));
    call.resolve_json(std::move(out));
}

void command_get_instance(
    CommandCall& call, std::string const& group_id, std::string const& template_id, std::string const& instance_id)
{
    auto found = get_instance(call.context.settings_file, group_id, template_id, instance_id);
    if (!found)
        return call.resolve_json("null");
    respond_instance(call, std::move(*found));
}

void command_create_instance(CommandCall& call, std::string const& group_id, std::string const& template_id,
    std::string name, std::string description, std::string content, InputsMap inputs, ValuesMap values)
{
    InstanceFields fields { std::move(name), std::move(description), std::move(content), std::move(inputs),
        std::move(values) };
    respond_instance(call, create_instance(call.context.settings_file, group_id, template_id, std::move(fields)));
}

void command_save_instance(CommandCall& call, std::string const& group_id, std::string const& template_id,
    std::string const& instance_id, std::string name, std::string description, std::string content, InputsMap inputs,
    ValuesMap values)
{
    InstanceFields fields { std::move(name), std::move(description), std::move(content), std::move(inputs),
        std::move(values) };
    respond_unit(call, save_instance(call.context.settings_file, group_id, template_id, instance_id, fields));
}

void command_delete_instance(
    CommandCall& call, std::string const& group_id, std::string const& template_id, std::string const& instance_id)
{
    respond_unit(call, delete_instance(call.context.settings_file, group_id, template_id, instance_id));
}

constexpr ArgDescription instance_id_arg { "instanceId", ArgKind::Text };
// The fields both writing commands read after the ids, in this order.
constexpr ArgDescription name_arg { "name", ArgKind::Text };
constexpr ArgDescription description_arg { "description", ArgKind::Text };
constexpr ArgDescription content_arg { "content", ArgKind::Text };
constexpr ArgDescription inputs_arg { "inputs", ArgKind::Inputs };
constexpr ArgDescription values_arg { "values", ArgKind::Values };

constexpr CommandDescription table[] {
    command<command_get_instances>("get_instances", CommandMode::Async, { group_id_arg, template_id_arg }),
    command<command_get_instance>(
        "get_instance", CommandMode::Sync, { group_id_arg, template_id_arg, instance_id_arg }),
    command<command_create_instance>("create_instance", CommandMode::Sync,
        { group_id_arg, template_id_arg, name_arg, description_arg, content_arg, inputs_arg, values_arg }),
    command<command_save_instance>("save_instance", CommandMode::Sync,
        { group_id_arg, template_id_arg, instance_id_arg, name_arg, description_arg, content_arg, inputs_arg,
            values_arg }),
    command<command_delete_instance>(
        "delete_instance", CommandMode::Sync, { group_id_arg, template_id_arg, instance_id_arg }),
};

}

std::span<CommandDescription const> instance_commands() { return table; }

}
