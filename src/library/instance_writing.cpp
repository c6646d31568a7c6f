/*
 * Creates, rewrites and deletes the instance files of a template folder. Every write composes the
 * whole markdown text from InstanceFields and two timestamps, then goes through write_library_file
 * or its version-checked form. create_instance picks an unused file id from the sanitized name and
 * stamps both times with the same now. The save paths keep the creation time parsed from the file
 * as it stands and stamp the update time now, so text that cannot be parsed leaves the creation
 * time at the current time.
 */
#include "base/fs.hpp"
#include "base/timestamp.hpp"
#include "base/unicode.hpp"
#include "library/frontmatter.hpp"
#include "library/frontmatter_writer.hpp"
#include "library/instances.hpp"
#include "library/library_files.hpp"
#include "library/paths.hpp"
#include "library/sanitize_name.hpp"

namespace quillforge {

namespace {

std::string compose(InstanceFields const& fields, std::string const& created_at, std::string const& updated_at)
{
    return compose_instance_markdown(fields.name, fields.description, fields.content, fields.inputs, fields.values,
        created_at, updated_at);
}

// The creation time an instance file's text gives, if it names one.
std::optional<std::string> stored_creation_time(std::string_view text, std::string_view instance_id)
{
    // Text that is not valid UTF-8 is never parsed and gives no creation time, like a file without
    // front matter.
    if (!is_valid_utf8(text))
        return std::nullopt;
    auto instance = parse_instance_file(text, std::string(instance_id));
    if (!instance)
        return std::nullopt;
    return instance->created_at;
}

// The file's text for `fields`, with the creation time that `stored` (the file as it is) gives, else now.
std::string compose_over(std::string_view stored, std::string_view instance_id, InstanceFields const& fields)
{
    // When no creation time is kept, the two stamps come from separate clock reads and may differ
    // slightly.
    auto created_at = now_iso8601_utc();
    if (auto kept = stored_creation_time(stored, instance_id))
        created_at = std::move(*kept);
    auto updated_at = now_iso8601_utc();
    return compose(fields, created_at, updated_at);
}

}

Result<Instance> create_instance(
    SettingsLocation const& location, std::string_view group_id, std::string_view template_id, InstanceFields fields)
{
    // Example: a name that sanitizes to "template" becomes "template-instance", and find_free_id
    // then tries "template-instance", "template-instance-1" and so on.
    auto base = sanitize_name(fields.name);
    // An instance file named "template.md" would take the template's place.
    if (base == "template")
        base = "template-instance";
    else if (base.empty())
        base = "new-instance";
    auto now = now_iso8601_utc();
    // entry_exists counts a dangling link as taken, so the new file never lands where a link
    // stands. The search ends only on a free name or on a path that instance_file_path refuses.
    auto free = TRY(find_free_id(
        base, [&](std::string const& id) { return instance_file_path(location, group_id, template_id, id); },
        [](std::string const& path) { return entry_exists(path); }));
    // The one `now` goes to both stamps in the file and in the returned record, so they match. The
    // record's version is the digest of exactly the text written.
    auto text = compose(fields, now, now);
    TRY(write_library_file(free.path, text));
    // An empty description becomes an absent one in the returned record.
    std::optional<std::string> description;
    if (!fields.description.empty())
        description = std::move(fields.description);
    return Instance { std::move(free.id), std::move(fields.name), std::move(description), std::move(fields.content),
        std::move(fields.inputs), std::move(fields.values), now, now, file_version(text) };
}

Result<void> save_instance(SettingsLocation const& location, std::string_view group_id, std::string_view template_id,
    std::string_view instance_id, InstanceFields const& fields)
{
    auto path = TRY(instance_file_path(location, group_id, template_id, instance_id));
    // A file that cannot be read gives no creation time; the save goes ahead with the current one.
    auto stored = fs::read_file(path);
    // A missing file reaches the write as empty text, so the file is created with fresh times.
    return write_library_file(path, compose_over(stored ? *stored : std::string(), instance_id, fields));
}

Result<SaveOutcome> save_instance_if_version(SettingsLocation const& location, std::string_view group_id,
    std::string_view template_id, std::string_view instance_id, InstanceFields const& fields,
    std::string_view expected_version)
{
    auto path = TRY(instance_file_path(location, group_id, template_id, instance_id));
    // compose_over receives the bytes that were checked against the version, so the kept creation
    // time comes from the same text the version stands for.
    return write_library_file_if_version(
        path, expected_version, [&](std::string_view stored) { return compose_over(stored, instance_id, fields); });
}

Result<void> delete_instance(SettingsLocation const& location, std::string_view group_id,
    std::string_view template_id, std::string_view instance_id)
{
    auto path = TRY(instance_file_path(location, group_id, template_id, instance_id));
    return fs::remove_file(path);
}

}
