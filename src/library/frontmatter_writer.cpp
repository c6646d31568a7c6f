/*
 * Writes the Markdown files that the front matter readers take in. Each file starts with a "---"
 * line and a quoted name, followed by the optional fields, an inputs block and, for instances, a
 * sample block. A closing "---", a blank line and the untouched content come last. String values
 * are always quoted, other JSON values go in flow form, and keys and types are written plain where
 * that is possible.
 */
#include "library/frontmatter_writer.hpp"

#include "library/yaml_text_writer.hpp"

namespace quillforge {

namespace {

// Appends line feed, indentation, key and colon.
void append_map_key(std::string& out, std::string_view key)
{
    // The key is written to a scratch string first, so that its written length, quotes and escapes
    // included, can be measured.
    std::string written;
    append_yaml_plain_or_quoted(written, key);
    out += "\n  ";
    // Keys that are too long to be YAML implicit keys use the explicit "? key" form with the colon
    // on its own line.
    if (written.size() > longest_implicit_key) {
        out += "? ";
        out += written;
        out += "\n  :";
    } else {
        out += written;
        out.push_back(':');
    }
}

void append_quoted_line(std::string& out, std::string_view prefix, std::string_view text)
{
    out += prefix;
    append_yaml_quoted(out, text);
}

void append_name_line(std::string& out, std::string_view name) { append_quoted_line(out, "---\nname: ", name); }

void append_closing(std::string& out, std::string_view content)
{
    // The blank line after the closing dashes is skipped again on reading, since the body starts
    // after white space and is trimmed.
    out += "\n---\n\n";
    out += content;
}

}

void write_inputs_yaml(std::string& out, InputsMap const& inputs)
{
    if (inputs.empty())
        return;
    out += "\ninputs:";
    for (auto const& [name, definition] : inputs) {
        append_map_key(out, name);
        out += "\n    type: ";
        append_yaml_plain_or_quoted(out, definition.type);
        if (definition.default_value) {
            out += "\n    default: ";
            // String defaults are quoted, so a "true" or a "12" is read back as a string and not
            // as a boolean or a number.
            if (definition.default_value->is_string())
                append_yaml_quoted(out, definition.default_value->get_ref<std::string const&>());
            else
                append_yaml_flow_json(out, *definition.default_value);
        }
        if (definition.description)
            append_quoted_line(out, "\n    description: ", *definition.description);
        // An empty options list is left out, just like none.
        if (definition.options && !definition.options->empty()) {
            out += "\n    options: ";
            append_yaml_flow_json(out, Json(*definition.options));
        }
    }
}

std::string compose_template_markdown(std::string_view name, std::string_view content, std::optional<InputsMap> const& inputs)
{
    std::string out;
    out.reserve(64 + name.size() + content.size());
    append_name_line(out, name);
    // No inputs writes no block, the same as an empty map.
    if (inputs)
        write_inputs_yaml(out, *inputs);
    append_closing(out, content);
    return out;
}

std::string compose_instance_markdown(std::string_view name, std::string_view description, std::string_view content,
    InputsMap const& inputs, ValuesMap const& values, std::string_view created_at, std::string_view updated_at)
{
    std::string out;
    out.reserve(128 + name.size() + description.size() + content.size());
    append_name_line(out, name);
    if (!description.empty())
        append_quoted_line(out, "\ndescription: ", description);
    append_quoted_line(out, "\ncreatedAt: ", created_at);
    append_quoted_line(out, "\nupdatedAt: ", updated_at);
    write_inputs_yaml(out, inputs);
    // A sample block is written only for a non-empty object; a values map of any other kind writes
    // nothing.
    if (values.is_object() && !values.empty()) {
        out += "\nsample:";
        for (auto const& [key, value] : values.items()) {
            append_map_key(out, key);
            // YAML needs a blank after the colon before the value.
            out.push_back(' ');
            if (value.is_string())
                append_yaml_quoted(out, value.get_ref<std::string const&>());
            else
                append_yaml_flow_json(out, value);
        }
    }
    append_closing(out, content);
    return out;
}

}
