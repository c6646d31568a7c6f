/*
 * Serializes the library's records as compact JSON appended to a caller's string. Each object
 * writer opens a brace, threads a shared `first` flag through the member helpers so commas fall
 * only between members, and closes the brace. Lists go through append_array, and maps of inputs or
 * values go through append_map in the caller's MapForm. Nested writers append straight into the
 * same string, so no part is built apart and joined later.
 */
#include "library/records.hpp"

namespace quillforge {

namespace {

// Puts the comma before every member but the first, then the quoted name and the colon; the caller
// writes the value right after.
void append_member_name(std::string& out, bool& first, std::string_view name)
{
    if (!first)
        out.push_back(',');
    first = false;
    append_json_string(out, name);
    out.push_back(':');
}

void append_text_member(std::string& out, bool& first, std::string_view name, std::string_view value)
{
    append_member_name(out, first, name);
    append_json_string(out, value);
}

void append_bool_member(std::string& out, bool& first, std::string_view name, bool value)
{
    append_member_name(out, first, name);
    out += value ? "true" : "false";
}

// Commas go only between items; an empty vector gives "[]".
template<typename T, typename Writer>
void append_array(std::string& out, std::vector<T> const& items, Writer write)
{
    out.push_back('[');
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i)
            out.push_back(',');
        write(out, items[i]);
    }
    out.push_back(']');
}

void write_input_definition_json(std::string& out, InputDefinition const& def)
{
    bool first = true;
    out.push_back('{');
    append_text_member(out, first, "type", def.type);
    // The default is written as a JSON value through append_json, not as text, so a numeric or
    // boolean default keeps its JSON type.
    if (def.default_value) {
        append_member_name(out, first, "default");
        append_json(out, *def.default_value);
    }
    if (def.description)
        append_text_member(out, first, "description", *def.description);
    if (def.options) {
        append_member_name(out, first, "options");
        append_array(out, *def.options, [](std::string& o, std::string const& s) { append_json_string(o, s); });
    }
    out.push_back('}');
}

// Entries are (name, value) pairs in the map's order.
template<typename Entries, typename Writer>
void append_map(std::string& out, Entries const& entries, MapForm form, Writer write_value)
{
    bool first = true;
    // Objects form gives {"a":1,"b":2}; Pairs form gives [["a",1],["b",2]] for the same two
    // entries in the same order.
    out.push_back(form == MapForm::Pairs ? '[' : '{');
    for (auto const& [name, value] : entries) {
        // The Objects branch takes its commas from append_member_name, while the Pairs branch
        // below keeps `first` by hand.
        if (form == MapForm::Objects) {
            append_member_name(out, first, name);
            write_value(out, value);
            continue;
        }
        if (!first)
            out.push_back(',');
        first = false;
        out.push_back('[');
        append_json_string(out, name);
        out.push_back(',');
        write_value(out, value);
        out.push_back(']');
    }
    out.push_back(form == MapForm::Pairs ? ']' : '}');
}

void write_values_json(std::string& out, ValuesMap const& values, MapForm form)
{
    // A values field that is not an object is written as an empty map, {} or [] by form.
    static Json const no_values = Json::object();
    Json const& object = values.is_object() ? values : no_values;
    // In Objects form the whole object goes to append_json; only Pairs walks its items one by one.
    if (form == MapForm::Objects)
        return append_json(out, object);
    append_map(out, object.items(), form, [](std::string& o, Json const& value) { append_json(o, value); });
}

}

void write_input_definitions_json(std::string& out, InputsMap const& inputs, MapForm form)
{
    append_map(out, inputs, form, write_input_definition_json);
}

void write_inputs_field_json(std::string& out, std::optional<InputsMap> const& inputs, MapForm form)
{
    // Absent inputs leave the member out, comma included; it writes its own leading comma, so at
    // least one member must already be written.
    if (!inputs)
        return;
    out += ",\"inputs\":";
    write_input_definitions_json(out, *inputs, form);
}

void write_template_json(std::string& out, Template const& tmpl, MapForm form)
{
    bool first = true;
    out.push_back('{');
    append_text_member(out, first, "id", tmpl.id);
    append_text_member(out, first, "name", tmpl.name);
    if (tmpl.content)
        append_text_member(out, first, "content", *tmpl.content);
    // This writer neither reads nor sets `first`; that holds here because "id" and "name" are
    // always written before it.
    write_inputs_field_json(out, tmpl.inputs, form);
    if (tmpl.version)
        append_text_member(out, first, "version", *tmpl.version);
    out.push_back('}');
}

void write_templates_json(std::string& out, std::vector<Template> const& templates)
{
    // Templates in a list are always written in Objects form, since this writer takes no form
    // parameter.
    append_array(out, templates, [](std::string& o, Template const& tmpl) { write_template_json(o, tmpl); });
}

void write_group_json(std::string& out, Group const& group)
{
    bool first = true;
    out.push_back('{');
    append_text_member(out, first, "id", group.id);
    append_text_member(out, first, "name", group.name);
    append_member_name(out, first, "templates");
    write_templates_json(out, group.templates);
    out.push_back('}');
}

void write_groups_json(std::string& out, std::vector<Group> const& groups)
{
    append_array(out, groups, write_group_json);
}

void write_instance_json(std::string& out, Instance const& instance, MapForm form)
{
    bool first = true;
    out.push_back('{');
    append_text_member(out, first, "id", instance.id);
    append_text_member(out, first, "name", instance.name);
    if (instance.description)
        append_text_member(out, first, "description", *instance.description);
    append_text_member(out, first, "content", instance.content);
    // Unlike a Template's, an Instance's inputs and values are not optional, so both members are
    // always written.
    append_member_name(out, first, "inputs");
    write_input_definitions_json(out, instance.inputs, form);
    append_member_name(out, first, "values");
    write_values_json(out, instance.values, form);
    if (instance.created_at)
        append_text_member(out, first, "createdAt", *instance.created_at);
    if (instance.updated_at)
        append_text_member(out, first, "updatedAt", *instance.updated_at);
    if (instance.version)
        append_text_member(out, first, "version", *instance.version);
    out.push_back('}');
}

void write_instances_json(std::string& out, std::vector<Instance> const& instances, MapForm form)
{
    append_array(
        out, instances, [form](std::string& o, Instance const& instance) { write_instance_json(o, instance, form); });
}

void write_parsed_template_json(std::string& out, ParsedTemplate const& parsed, MapForm form)
{
    bool first = true;
    out.push_back('{');
    append_text_member(out, first, "name", parsed.name);
    append_text_member(out, first, "content", parsed.content);
    write_inputs_field_json(out, parsed.inputs, form);
    out.push_back('}');
}

void write_save_outcome_json(std::string& out, SaveOutcome const& outcome)
{
    bool first = true;
    out.push_back('{');
    append_bool_member(out, first, "saved", outcome.saved);
    append_text_member(out, first, "version", outcome.version);
    out.push_back('}');
}

void write_access_check_json(std::string& out, AccessCheckResult const& result)
{
    bool first = true;
    out.push_back('{');
    append_bool_member(out, first, "accessible", result.accessible);
    append_bool_member(out, first, "canRead", result.can_read);
    append_bool_member(out, first, "canWrite", result.can_write);
    if (result.error)
        append_text_member(out, first, "error", *result.error);
    if (result.error_code)
        append_text_member(out, first, "errorCode", *result.error_code);
    out.push_back('}');
}

void write_icloud_status_json(std::string& out, ICloudStatus const& status)
{
    bool first = true;
    out.push_back('{');
    append_bool_member(out, first, "inIcloud", status.in_icloud);
    append_bool_member(out, first, "syncing", status.syncing);
    append_member_name(out, first, "pendingItems");
    // The count is written as a bare decimal number, unquoted.
    out += std::to_string(status.pending_items);
    out.push_back('}');
}

}
