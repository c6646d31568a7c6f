/*
 * Checks ids against the stored root and joins them into path strings, on text alone.
 * require_root_folder reads the setting, validate_path refuses unsafe components before joining,
 * library_path chains the two, and instance_file_path adds ".md" and refuses the template's own
 * file.
 */
#include "library/paths.hpp"

namespace quillforge {

namespace {

bool is_dangerous(std::string_view component)
{
    // A match anywhere counts, so "a..b" is refused too; the explicit length 3 keeps the NUL in
    // the set, where a plain C string literal would end.
    return component.empty() || component == "." || component.find("..") != std::string_view::npos
        || component.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos;
}

}

Result<std::string> require_root_folder(SettingsLocation const& location)
{
    auto root = load_settings(location).root_folder;
    if (!root)
        return fail("No root folder selected");
    return std::move(*root);
}

Result<std::string> validate_path(std::string_view root, std::initializer_list<std::string_view> components)
{
    for (auto component : components) {
        if (is_dangerous(component))
            return fail("Invalid path: Dangerous characters detected");
    }
    std::string joined(root);
    for (auto component : components) {
        if (!joined.empty() && !joined.ends_with('/'))
            joined += '/';
        joined += component;
    }
    std::string prefix(root);
    // Example: root "/lib" with ids "g" and "t" gives "/lib/g/t" against prefix "/lib/"; an empty
    // root gives "g/t" against "/", which is refused.
    if (prefix.empty() || !prefix.ends_with('/'))
        prefix += '/';
    if (!joined.starts_with(prefix))
        return fail("Invalid path: Path traversal detected");
    return joined;
}

Result<std::string> library_path(SettingsLocation const& location, std::initializer_list<std::string_view> ids)
{
    auto root = TRY(require_root_folder(location));
    return validate_path(root, ids);
}

Result<std::string> instance_file_path(SettingsLocation const& location, std::string_view group_id,
    std::string_view template_id, std::string_view instance_id)
{
    auto path = TRY(library_path(location, { group_id, template_id, std::string(instance_id) + ".md" }));
    // Every variation command comes through here: a variation of this id would write, delete or read the template's
    // own file.
    if (instance_id == "template")
        return fail("Invalid path: the variation id \"template\" names the template's own file");
    return path;
}

}
