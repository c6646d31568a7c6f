#pragma once

#include "library/library_listing.hpp"
#include "library/records.hpp"
#include "library/settings.hpp"

#include <optional>
#include <string_view>
#include <vector>

namespace quillforge {

// Reading: an unset root, a refused id or an unreadable file give the empty list or none, never an error.
std::vector<Template> get_templates(SettingsLocation const& location, std::string_view group_id, ReadPool const& pool = {});
std::optional<Template> get_template(
    SettingsLocation const& location, std::string_view group_id, std::string_view template_id);
// get_template for the editor: with the file's version, and the failure's text where get_template gives none.
Result<Template> read_template(SettingsLocation const& location, std::string_view group_id, std::string_view template_id);

// Changing: each answers the first error met; earlier steps are not undone.
Result<Template> create_template(SettingsLocation const& location, std::string_view group_id, std::string_view name);
Result<void> delete_template(SettingsLocation const& location, std::string_view group_id, std::string_view template_id);
// With `expected_version`, the answer carries the rewritten file's version when the file held that version before the
// rewrite, so an editor holding it may take the rename's change as its own; otherwise it carries none.
Result<Template> rename_template(SettingsLocation const& location, std::string_view group_id,
    std::string_view template_id, std::string_view new_name,
    std::optional<std::string_view> expected_version = std::nullopt);
Result<void> save_template(SettingsLocation const& location, std::string_view group_id, std::string_view template_id,
    std::string_view name, std::string_view content, std::optional<InputsMap> const& inputs);
// save_template that writes only while the file is still at `expected_version`; a missing file is an error.
Result<SaveOutcome> save_template_if_version(SettingsLocation const& location, std::string_view group_id,
    std::string_view template_id, std::string_view name, std::string_view content,
    std::optional<InputsMap> const& inputs, std::string_view expected_version);
Result<Template> import_template(SettingsLocation const& location, std::string_view group_id, std::string name,
    std::string content, std::optional<InputsMap> inputs);

}
