/*
 * Creates, renames, saves, imports and deletes templates. Each template is a template.md inside a
 * folder named by its id, under the group's library path. A new id comes from the sanitized name,
 * and find_free_id steps past ids already taken. Every text written is composed from a name,
 * content and inputs by compose_template_markdown. Writes go through write_library_file, and the
 * conditional save first checks the file's current version.
 */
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

// Makes the folder (and every missing one above it) and writes its "template.md". A text too large to write is
// refused first, so that it leaves no empty folder behind.
Result<void> store_new_template(std::string const& folder, std::string_view text)
{
    TRY(fs::check_file_size(text.size()));
    TRY(fs::create_directories(folder));
    return write_library_file(template_file_in(folder), text);
}

}

Result<Template> create_template(SettingsLocation const& location, std::string_view group_id, std::string_view name)
{
    auto base = sanitize_name(name);
    // A name that sanitizes to an empty id falls back to a fixed base, which find_free_id may
    // still step past.
    if (base.empty())
        base = "new-template";
    // A second template of the same name must not overwrite the first one's file, so an id whose folder already
    // holds a "template.md" is passed over; a folder without one is taken as it is.
    auto free = TRY(find_free_id(
        base, [&](std::string const& id) { return library_path(location, { group_id, id }); },
        [](std::string const& folder) { return entry_exists(template_file_in(folder)); }));
    // The new file holds the name with empty content and no inputs, which matches the Template
    // returned below, and that Template carries no version.
    TRY(store_new_template(free.path, compose_template_markdown(name, "", std::nullopt)));
    return Template { std::move(free.id), std::string(name), std::string(), std::nullopt };
}

Result<void> delete_template(SettingsLocation const& location, std::string_view group_id, std::string_view template_id)
{
    // The id's whole folder is removed, not only its template.md.
    auto path = TRY(library_path(location, { group_id, template_id }));
    return remove_if_present(path);
}

Result<Template> rename_template(SettingsLocation const& location, std::string_view group_id,
    std::string_view template_id, std::string_view new_name, std::optional<std::string_view> expected_version)
{
    auto old_path = TRY(library_path(location, { group_id, template_id }));
    // The new id is the sanitized new name as it stands, with no search for a free one as
    // create_template and import_template do.
    auto id = sanitize_name(new_name);
    auto new_path = TRY(library_path(location, { group_id, id }));
    // Checked before the folder moves, so a refusal leaves the library as it was.
    TRY(refuse_final_link(template_file_in(old_path)));
    // The folder moves before the file is rewritten. If reading or writing then fails, the
    // template stays under its new id with its old name still inside.
    TRY(fs::rename(old_path, new_path));
    auto file = template_file_in(new_path);
    auto text = TRY(fs::read_text_file(file));
    auto parsed = parse_template_text(text);
    // Content and inputs are carried over as parsed, so only the name changes.
    auto rewritten = compose_template_markdown(new_name, parsed.content, parsed.inputs);
    TRY(write_library_file(file, rewritten));
    std::optional<std::string> version;
    // The version compared is that of the text just read. An editor whose copy was already behind
    // gets no version back.
    if (expected_version && file_version(text) == *expected_version)
        version = file_version(rewritten);
    return Template { std::move(id), std::string(new_name), std::move(parsed.content), std::move(parsed.inputs),
        std::move(version) };
}

Result<void> save_template(SettingsLocation const& location, std::string_view group_id, std::string_view template_id,
    std::string_view name, std::string_view content, std::optional<InputsMap> const& inputs)
{
    // Writes unconditionally, replacing whatever the file holds.
    auto path = TRY(library_path(location, { group_id, template_id, template_file }));
    return write_library_file(path, compose_template_markdown(name, content, inputs));
}

Result<SaveOutcome> save_template_if_version(SettingsLocation const& location, std::string_view group_id,
    std::string_view template_id, std::string_view name, std::string_view content,
    std::optional<InputsMap> const& inputs, std::string_view expected_version)
{
    auto path = TRY(library_path(location, { group_id, template_id, template_file }));
    // The callback ignores the current text it is handed, and the new file is built only from the
    // arguments.
    return write_library_file_if_version(
        path, expected_version, [&](std::string_view) { return compose_template_markdown(name, content, inputs); });
}

Result<Template> import_template(SettingsLocation const& location, std::string_view group_id, std::string name,
    std::string content, std::optional<InputsMap> inputs)
{
    auto base = sanitize_name(name);
    if (base.empty())
        base = "imported-template";
    // Unlike create_template, any existing folder counts as taken here, even one that holds no
    // template.md.
    auto free = TRY(find_free_id(
        base, [&](std::string const& id) { return library_path(location, { group_id, id }); },
        [](std::string const& folder) { return path_exists(folder); }));
    TRY(store_new_template(free.path, compose_template_markdown(name, content, inputs)));
    // Returned without a version, as create_template does.
    return Template { std::move(free.id), std::move(name), std::move(content), std::move(inputs) };
}

}
