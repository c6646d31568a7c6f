#pragma once

#include "library/records.hpp"
#include "library/settings.hpp"

#include <filesystem>
#include <vector>

namespace quillforge {

// The templates of one group folder in list form, sorted by name; folders that cannot be read are left out.
std::vector<Template> list_group_templates(std::filesystem::path const& group_folder);

// Every group under the stored root with its templates, sorted by name; no root or an unreadable one gives none.
std::vector<Group> list_groups(SettingsLocation const& location);

}
