#pragma once

#include "base/json.hpp"
#include "base/ordered_map.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillforge {

struct InputDefinition {
    std::string type;
    std::optional<Json> default_value;
    std::optional<std::string> description;
    std::optional<std::vector<std::string>> options;

    bool operator==(InputDefinition const&) const = default;
};

using InputsMap = OrderedMap<InputDefinition>;

// A JSON object from input name to any JSON value, in the order the values were given.
using ValuesMap = Json;

struct Template {
    std::string id;
    std::string name;
    std::optional<std::string> content;
    std::optional<InputsMap> inputs;
    // The version of the file it was read from (file_version); answered only to a caller that asks for it.
    std::optional<std::string> version = std::nullopt;
};

struct Group {
    std::string id;
    std::string name;
    std::vector<Template> templates;
};

struct Instance {
    std::string id;
    std::string name;
    std::optional<std::string> description;
    std::string content;
    InputsMap inputs;
    ValuesMap values = Json::object();
    std::optional<std::string> created_at;
    std::optional<std::string> updated_at;
    // As Template's.
    std::optional<std::string> version = std::nullopt;
};

// A save made against a version: whether it wrote, and the version of the file on disk afterwards.
struct SaveOutcome {
    bool saved = false;
    std::string version;
};

struct ParsedTemplate {
    std::string name;
    std::string content;
    std::optional<InputsMap> inputs;
};

struct AccessCheckResult {
    bool accessible = false;
    bool can_read = false;
    bool can_write = false;
    std::optional<std::string> error;
    std::optional<std::string> error_code;
};

struct ICloudStatus {
    bool in_icloud = false;
    bool syncing = false;
    std::uint32_t pending_items = 0;
};

// How the maps of inputs and values are written: as JSON objects, or as arrays of [name, value] pairs in the map's
// order, for a reader whose objects cannot keep every name in place (the page's puts digits-only names first).
enum class MapForm { Objects, Pairs };

// Compact JSON writers: members in field order, absent optional members left out.
void write_input_definitions_json(std::string& out, InputsMap const& inputs, MapForm form = MapForm::Objects);
void write_inputs_field_json(
    std::string& out, std::optional<InputsMap> const& inputs, MapForm form = MapForm::Objects);
void write_template_json(std::string& out, Template const& tmpl, MapForm form = MapForm::Objects);
void write_templates_json(std::string& out, std::vector<Template> const& templates);
void write_group_json(std::string& out, Group const& group);
void write_groups_json(std::string& out, std::vector<Group> const& groups);
void write_instance_json(std::string& out, Instance const& instance, MapForm form = MapForm::Objects);
void write_instances_json(
    std::string& out, std::vector<Instance> const& instances, MapForm form = MapForm::Objects);
void write_parsed_template_json(std::string& out, ParsedTemplate const& parsed, MapForm form = MapForm::Objects);
void write_save_outcome_json(std::string& out, SaveOutcome const& outcome);
void write_access_check_json(std::string& out, AccessCheckResult const& result);
void write_icloud_status_json(std::string& out, ICloudStatus const& status);

}
