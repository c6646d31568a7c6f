#pragma once

#include "library/settings.hpp"

#include <initializer_list>
#include <string>
#include <string_view>

namespace quillforge {

// The stored root (the empty text included), or "No root folder selected".
Result<std::string> require_root_folder(SettingsLocation const& location);

// Joins the root and one to three id components with "/". A component that is empty, ".", or holds "..", "/",
// "\" or NUL is refused with "Invalid path: Dangerous characters detected"; a result that does not begin with
// the root and "/" (only possible for an empty root) with "Invalid path: Path traversal detected". The test is
// purely textual: nothing on disk is looked at.
Result<std::string> validate_path(std::string_view root, std::initializer_list<std::string_view> components);

// The checked path of the ids inside the library folder the settings name: require_root_folder's refusal without
// one, else validate_path's answer.
Result<std::string> library_path(SettingsLocation const& location, std::initializer_list<std::string_view> ids);

// An instance's file: "<instance id>.md" in its template's folder, checked as library_path checks; the id
// "template" is refused, since its file is the template's own.
Result<std::string> instance_file_path(SettingsLocation const& location, std::string_view group_id,
    std::string_view template_id, std::string_view instance_id);

}
