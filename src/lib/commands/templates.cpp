/*
 * Template commands for one group: listing, reading, creating, deleting, renaming, saving and
 * importing templates against the settings file in the context. Reads clear the version unless
 * withVersion is set, and rename and save accept an optional expectedVersion. Only listing runs
 * asynchronously; mapsAsPairs applies to the answers that carry a template record.
 */
#include "lib/commands/command_areas.hpp"
#include "library/templates.hpp"

namespace quillforge {

namespace {

void command_get_templates(CommandCall& call, std::string const& group_id)
{
    std::string out;
    write_templates_json(out, get_templates(call.context.settings_file, group_id, call.context.read_pool()));
    call.resolve_json(std::move(out));
}

void command_get_template(CommandCall& call, std::string const& group_id, std::string const& template_id,
    bool with_version, MapForm maps)
{
    // Only this path passes read_template's result on whole, failure included; the other turns a
    // missing template into JSON null.
    if (with_version)
        return respond_template(call, read_template(call.context.settings_file, group_id, template_id), maps);
    auto found = get_template(call.context.settings_file, group_id, template_id);
    if (!found)
        return call.resolve_json("null");
    found->version.reset();
    respond_template(call, std::move(*found), maps);
}

void command_create_template(CommandCall& call, std::string const& group_id, std::string const& name)
{
    // Called without a MapForm, unlike the other template answers here.
    respond_template(call, create_template(call.context.settings_file, group_id, name));
}

void command_delete_template(CommandCall& call, std::string const& group_id, std::string const& template_id)
{
    respond_unit(call, delete_template(call.context.settings_file, group_id, template_id));
}

void command_rename_template(CommandCall& call, std::string const& group_id, std::string const& template_id,
    std::string const& new_name, std::optional<std::string> const& expected_version, MapForm maps)
{
    // expected_version goes to rename_template as an optional, with no branch here, unlike save.
    respond_template(
        call, rename_template(call.context.settings_file, group_id, template_id, new_name, expected_version), maps);
}

void command_save_template(CommandCall& call, std::string const& group_id, std::string const& template_id,
    std::string const& name, std::string const& content, std::optional<InputsMap> const& inputs,
    std::optional<std::string> const& expected_version)
{
    auto const& settings = call.context.settings_file;
    // inputs stays optional all the way down, so a save without inputs passes none rather than an
    // empty map.
    if (!expected_version)
        return respond_unit(call, save_template(settings, group_id, template_id, name, content, inputs));
    respond_save_outcome(
        call, save_template_if_version(settings, group_id, template_id, name, content, inputs, *expected_version));
}

void command_import_template(CommandCall& call, std::string const& group_id, std::string name, std::string content,
    std::optional<InputsMap> inputs, MapForm maps)
{
    // import_template takes name, content and inputs by move, which is why the body takes them by
    // value.
    respond_template(call,
        import_template(call.context.settings_file, group_id, std::move(name), std::move(content), std::move(inputs)),
        maps);
}

// These live in this file's unnamed namespace, as the same-named ones in instances.cpp live in
// their own, so the two sets do not clash.
constexpr ArgDescription name_arg { "name", ArgKind::Text };
constexpr ArgDescription content_arg { "content", ArgKind::Text };
// A template's inputs may be left out, unlike the instance commands' inputs.
constexpr ArgDescription inputs_arg { "inputs", ArgKind::Inputs, optional_arg };

// save_template takes neither withVersion nor mapsAsPairs and answers unit or the save outcome.
constexpr CommandDescription table[] {
    command<command_get_templates>("get_templates", CommandMode::Async, { group_id_arg }),
    command<command_get_template>(
        "get_template", CommandMode::Sync, { group_id_arg, template_id_arg, with_version_arg, maps_as_pairs_arg }),
    command<command_create_template>("create_template", CommandMode::Sync, { group_id_arg, name_arg }),
    command<command_delete_template>("delete_template", CommandMode::Sync, { group_id_arg, template_id_arg }),
    command<command_rename_template>(
        "rename_template", CommandMode::Sync,
        { group_id_arg, template_id_arg, { "newName", ArgKind::Text }, expected_version_arg, maps_as_pairs_arg }),
    command<command_save_template>(
        "save_template", CommandMode::Sync,
        { group_id_arg, template_id_arg, name_arg, content_arg, inputs_arg, expected_version_arg }),
    command<command_import_template>(
        "import_template", CommandMode::Sync, { group_id_arg, name_arg, content_arg, inputs_arg, maps_as_pairs_arg }),
};

}

std::span<CommandDescription const> template_commands() { return table; }

}
