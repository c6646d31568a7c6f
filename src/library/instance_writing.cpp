#include "base/fs.hpp"
#include "base/timestamp.hpp"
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

// The creation time a variation file gives, if it can be read and names one.
std::optional<std::string> stored_creation_time(std::filesystem::path const& path, std::string_view instance_id)
{
    auto text = fs::read_text_file(path);
    if (!text)
        return std::nullopt;
    auto instance = parse_instance_file(*text, std::string(instance_id));
    if (!instance)
        return std::nullopt;
    return instance->created_at;
}

}

Result<Instance> create_instance(
    SettingsLocation const& location, std::string_view group_id, std::string_view template_id, InstanceFields fields)
{
    auto base = sanitize_name(fields.name);
    // A variation file named "template.md" would take the template's place.
    if (base == "template")
        base = "template-instance";
    else if (base.empty())
        base = "new-instance";
    auto now = now_iso8601_utc();
    auto free = TRY(find_free_id(
        base, [&](std::string const& id) { return instance_file_path(location, group_id, template_id, id); },
        [](std::string const& path) { return entry_exists(path); }));
    TRY(write_library_file(free.path, compose(fields, now, now)));
    std::optional<std::string> description;
    if (!fields.description.empty())
        description = std::move(fields.description);
    return Instance { std::move(free.id), std::move(fields.name), std::move(description), std::move(fields.content),
        std::move(fields.inputs), std::move(fields.values), now, now };
}

Result<void> save_instance(SettingsLocation const& location, std::string_view group_id, std::string_view template_id,
    std::string_view instance_id, InstanceFields const& fields)
{
    auto path = TRY(instance_file_path(location, group_id, template_id, instance_id));
    auto created_at = now_iso8601_utc();
    if (auto stored = stored_creation_time(path, instance_id))
        created_at = std::move(*stored);
    auto updated_at = now_iso8601_utc();
    return write_library_file(path, compose(fields, created_at, updated_at));
}

Result<void> delete_instance(SettingsLocation const& location, std::string_view group_id,
    std::string_view template_id, std::string_view instance_id)
{
    auto path = TRY(instance_file_path(location, group_id, template_id, instance_id));
    return fs::remove_file(path);
}

}
