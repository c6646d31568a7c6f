#pragma once

#include "library/library_listing.hpp"
#include "library/records.hpp"
#include "library/settings.hpp"

#include <optional>
#include <string_view>
#include <vector>

namespace quillforge {

// The instances of one template, newest first; reading never fails, it leaves out what it cannot read. Every record
// read carries its file's version.
std::vector<Instance> get_instances(SettingsLocation const& location, std::string_view group_id,
    std::string_view template_id, ReadPool const& pool = {});
std::optional<Instance> get_instance(SettingsLocation const& location, std::string_view group_id,
    std::string_view template_id, std::string_view instance_id);
// get_instance for the editor: with the failure's text where get_instance gives none.
Result<Instance> read_instance(SettingsLocation const& location, std::string_view group_id,
    std::string_view template_id, std::string_view instance_id);

// Newest first by updatedAt, else createdAt; equal keys keep their order.
void sort_newest_first(std::vector<Instance>& instances);

struct InstanceFields {
    std::string name;
    std::string description;
    std::string content;
    InputsMap inputs;
    ValuesMap values;
};

// Picks a free id from the name and writes a new file; never replaces one.
Result<Instance> create_instance(
    SettingsLocation const& location, std::string_view group_id, std::string_view template_id, InstanceFields fields);
// Rewrites (or creates) the file, keeping the creation time the file gives.
Result<void> save_instance(SettingsLocation const& location, std::string_view group_id, std::string_view template_id,
    std::string_view instance_id, InstanceFields const& fields);
// save_instance that writes only while the file is still at `expected_version`; a missing file is an error, so a
// variation deleted elsewhere is not brought back unasked.
Result<SaveOutcome> save_instance_if_version(SettingsLocation const& location, std::string_view group_id,
    std::string_view template_id, std::string_view instance_id, InstanceFields const& fields,
    std::string_view expected_version);
// A missing file is an error here.
Result<void> delete_instance(SettingsLocation const& location, std::string_view group_id,
    std::string_view template_id, std::string_view instance_id);

}
