/*
 * Instance commands for one template within one group: listing, reading, creating, saving and
 * deleting instances. withVersion decides whether answers keep each record's version, which is
 * cleared otherwise, and mapsAsPairs picks the form in which the inputs and values maps are
 * written. Only listing runs asynchronously; the other four answer on the calling thread.
 */
#include "lib/commands/command_areas.hpp"
#include "library/instances.hpp"

namespace quillforge {

namespace {

void command_get_instances(CommandCall& call, std::string const& group_id, std::string const& template_id,
    bool with_version, MapForm maps)
{
    auto instances = get_instances(call.context.settings_file, group_id, template_id, call.context.read_pool());
    // get_instances returns versions either way; clearing each one here keeps an answer without
    // withVersion free of them.
    if (!with_version) {
        for (auto& instance : instances)
            instance.version.reset();
    }
    std::string out;
    write_instances_json(out, instances, maps);
    call.resolve_json(std::move(out));
}

void command_get_instance(CommandCall& call, std::string const& group_id, std::string const& template_id,
    std::string const& instance_id, bool with_version, MapForm maps)
{
    auto const& settings = call.context.settings_file;
    // Only this path passes read_instance's result on whole, failure included; the other turns a
    // missing instance into JSON null.
    if (with_version)
        return respond_instance(call, read_instance(settings, group_id, template_id, instance_id), maps);
    auto found = get_instance(settings, group_id, template_id, instance_id);
    if (!found)
        return call.resolve_json("null");
    found->version.reset();
    respond_instance(call, std::move(*found), maps);
}

void command_create_instance(CommandCall& call, std::string const& group_id, std::string const& template_id,
    std::string name, std::string description, std::string content, InputsMap inputs, ValuesMap values,
    bool with_version, MapForm maps)
{
    // The five fields are moved into InstanceFields in the order the table reads them: name,
    // description, content, inputs, values.
    InstanceFields fields { std::move(name), std::move(description), std::move(content), std::move(inputs),
        std::move(values) };
    auto created = create_instance(call.context.settings_file, group_id, template_id, std::move(fields));
    // A failed create is passed on untouched; only a created record loses its version.
    if (created && !with_version)
        created->version.reset();
    respond_instance(call, std::move(created), maps);
}

void command_save_instance(CommandCall& call, std::string const& group_id, std::string const& template_id,
    std::string const& instance_id, std::string name, std::string description, std::string content, InputsMap inputs,
    ValuesMap values, std::optional<std::string> const& expected_version)
{
    InstanceFields fields { std::move(name), std::move(description), std::move(content), std::move(inputs),
        std::move(values) };
    auto const& settings = call.context.settings_file;
    // Without expectedVersion the save makes no comparison and the answer is unit; with it the
    // answer is the outcome from save_instance_if_version.
    if (!expected_version)
        return respond_unit(call, save_instance(settings, group_id, template_id, instance_id, fields));
    respond_save_outcome(
        call, save_instance_if_version(settings, group_id, template_id, instance_id, fields, *expected_version));
}

void command_delete_instance(
    CommandCall& call, std::string const& group_id, std::string const& template_id, std::string const& instance_id)
{
    respond_unit(call, delete_instance(call.context.settings_file, group_id, template_id, instance_id));
}

// instanceId is local to this file; the shared group and template ids come from command_areas.hpp.
constexpr ArgDescription instance_id_arg { "instanceId", ArgKind::Text };
// The fields both writing commands read after the ids, in this order.
constexpr ArgDescription name_arg { "name", ArgKind::Text };
constexpr ArgDescription description_arg { "description", ArgKind::Text };
constexpr ArgDescription content_arg { "content", ArgKind::Text };
// Here inputs and values are both required, unlike the template commands' inputs, which may be
// left out.
constexpr ArgDescription inputs_arg { "inputs", ArgKind::Inputs };
constexpr ArgDescription values_arg { "values", ArgKind::Values };

// Each list matches its body's parameters after the call, in order; get_instance, for example,
// takes group, template and instance ids, then withVersion as bool and mapsAsPairs as MapForm.
constexpr CommandDescription table[] {
    command<command_get_instances>(
        "get_instances", CommandMode::Async, { group_id_arg, template_id_arg, with_version_arg, maps_as_pairs_arg }),
    command<command_get_instance>("get_instance", CommandMode::Sync,
        { group_id_arg, template_id_arg, instance_id_arg, with_version_arg, maps_as_pairs_arg }),
    command<command_create_instance>("create_instance", CommandMode::Sync,
        { group_id_arg, template_id_arg, name_arg, description_arg, content_arg, inputs_arg, values_arg,
            with_version_arg, maps_as_pairs_arg }),
    command<command_save_instance>("save_instance", CommandMode::Sync,
        { group_id_arg, template_id_arg, instance_id_arg, name_arg, description_arg, content_arg, inputs_arg,
            values_arg, expected_version_arg }),
    command<command_delete_instance>(
        "delete_instance", CommandMode::Sync, { group_id_arg, template_id_arg, instance_id_arg }),
};

}

std::span<CommandDescription const> instance_commands() { return table; }

}
