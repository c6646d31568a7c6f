#pragma once

#include "base/parallel_for.hpp"
#include "library/records.hpp"
#include "library/settings.hpp"

#include <filesystem>
#include <vector>

namespace quillforge {

// Where the listings read their files: on the calling thread alone (the default), or also on up to `helpers`
// tasks of `spawn`.
struct ReadPool {
    Spawn spawn;
    unsigned helpers = 0;
};

// The templates of one group folder in list form, sorted by name; folders that cannot be read are left out.
std::vector<Template> list_group_templates(std::filesystem::path const& group_folder, ReadPool const& pool = {});

// Every group under the stored root with its templates, sorted by name; no root or an unreadable one gives none.
std::vector<Group> list_groups(SettingsLocation const& location, ReadPool const& pool = {});

}
