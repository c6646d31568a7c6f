#pragma once

#include "library/records.hpp"
#include "library/settings.hpp"

#include <string_view>

namespace quillforge {

// An existing folder is no failure; the answer's template list is always empty.
Result<Group> create_group(SettingsLocation const& location, std::string_view name);
// Nothing at the path is no failure either; links inside are removed, never followed.
Result<void> delete_group(SettingsLocation const& location, std::string_view group_id);
// The system's rename decides whether the target may be replaced.
Result<Group> rename_group(SettingsLocation const& location, std::string_view group_id, std::string_view new_name);

}
