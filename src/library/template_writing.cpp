#include "base/atomic_file.hpp"
#include "base/fs.hpp"
#include "library/frontmatter.hpp"
#include "library/frontmatter_writer.hpp"
#include "library/library_files.hpp"
#include "library/paths.hpp"
#include "library/sanitize_name.hpp"
#include "library/templates.hpp"

namespace quillforge {

namespace {

constexpr std::string_view template_file = "template.md";

std::filesystem::path template_file_in(std::string const& folder) { return std::filesystem::path(folder) / template_file; }

// Makes the folder (and every missing one above it) and writes its "template.md".
Result<void> store_new_template(std::string const& folder, std::string_view text)
{
    if (auto made = fs::create_directories(folder); !made)
        return made;
    return write_library_file(template_file_in(folder), text);
}

}

Result<Template> create_template(SettingsLocation const& location, std::string_view group_id, std::string_view name)
{
    auto root = require_root_folder(location);
    if (!root)
        return std::unexpected(root.error());
    auto base = sanitize_name(name);
    if (base.empty())
        base = "new-template";
    // A second template of the same name must not overwrite the first one's file, so an id whose folder already
    // holds a "template.md" is passed over; a folder without one is taken as it is.
    auto free = find_free_id(
        base, [&](std::string const& id) { return validate_path(*root, { group_id, id }); },
        [](std::string const& folder) { return entry_exists(template_file_in(folder)); });
    if (!free)
        return std::unexpected(free.error());
    if (auto stored = store_new_template(free->path, compose_template_markdown(name, "", std::nullopt)); !stored)
        return std::unexpected(stored.error());
    return Template { std::move(free->id), std::string(name), std::string(), std::nullopt };
}

Result<void> delete_template(SettingsLocation const& location, std::string_view group_id, std::string_view template_id)
{
    auto root = require_root_folder(location);
    if (!root)
        return std::unexpected(root.error());
    auto path = validate_path(*root, { group_id, template_id });
    if (!path)
        return std::unexpected(path.error());
    return remove_if_present(*path);
}

Result<Template> rename_template(SettingsLocation const& location, std::string_view group_id,
    std::string_view template_id, std::string_view new_name)
{
    auto root = require_root_folder(location);
    if (!root)
        return std::unexpected(root.error());
    auto old_path = validate_path(*root, { group_id, template_id });
    if (!old_path)
        return std::unexpected(old_path.error());
    auto id = sanitize_name(new_name);
    auto new_path = validate_path(*root, { group_id, id });
    if (!new_path)
        return std::unexpected(new_path.error());
    // Checked before the folder moves, so a refusal leaves the library as it was.
    if (auto refused = refuse_final_link(template_file_in(*old_path)); !refused)
        return std::unexpected(refused.error());
    if (auto renamed = fs::rename(*old_path, *new_path); !renamed)
        return std::unexpected(renamed.error());
    auto file = template_file_in(*new_path);
    auto text = fs::read_text_file(file);
    if (!text)
        return std::unexpected(text.error());
    auto parsed = parse_template_text(*text);
    if (auto written = write_library_file(file, compose_template_markdown(new_name, parsed.content, parsed.inputs));
        !written)
        return std::unexpected(written.error());
    return Template { std::move(id), std::string(new_name), std::move(parsed.content), std::move(parsed.inputs) };
}

Result<void> save_template(SettingsLocation const& location, std::string_view group_id, std::string_view template_id,
    std::string_view name, std::string_view content, std::optional<InputsMap> const& inputs)
{
    auto root = require_root_folder(location);
    if (!root)
        return std::unexpected(root.error());
    auto path = validate_path(*root, { group_id, template_id, template_file });
    if (!path)
        return std::unexpected(path.error());
    return write_library_file(*path, compose_template_markdown(name, content, inputs));
}

Result<Template> import_template(SettingsLocation const& location, std::string_view group_id, std::string name,
    std::string content, std::optional<InputsMap> inputs)
{
    auto root = require_root_folder(location);
    if (!root)
        return std::unexpected(root.error());
    auto base = sanitize_name(name);
    if (base.empty())
        base = "imported-template";
    auto free = find_free_id(
        base, [&](std::string const& id) { return validate_path(*root, { group_id, id }); },
        [](std::string const& folder) { return path_exists(folder); });
    if (!free)
        return std::unexpected(free.error());
    if (auto stored = store_new_template(free->path, compose_template_markdown(name, content, inputs)); !stored)
        return std::unexpected(stored.error());
    return Template { std::move(free->id), std::move(name), std::move(content), std::move(inputs) };
}

}
