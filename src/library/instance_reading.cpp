/*
 * Reads the instance files of one template folder into Instance records. get_instances lists the
 * folder once and keeps the ".md" names other than template.md. It reads and parses those files in
 * parallel into slots indexed like the list, drops the ones that fail and sorts the rest newest
 * first. read_instance and get_instance read a single file by id. Each record carries the version
 * of the exact text it was parsed from.
 */
#include "base/fs.hpp"
#include "base/unicode.hpp"
#include "library/frontmatter.hpp"
#include "library/instances.hpp"
#include "library/library_files.hpp"
#include "library/paths.hpp"

#include <algorithm>

namespace quillforge {

namespace {

// Keys compare as strings, so an instance with neither time has the empty key and sorts after all
// others.
std::string_view ordering_key(Instance const& instance)
{
    if (instance.updated_at)
        return *instance.updated_at;
    if (instance.created_at)
        return *instance.created_at;
    return {};
}

// The match is case-sensitive: "Notes.MD" is not an instance file.
bool is_instance_file_name(std::string_view name) { return name.ends_with(".md") && name != "template.md"; }

}

void sort_newest_first(std::vector<Instance>& instances)
{
    std::ranges::stable_sort(
        instances, [](Instance const& a, Instance const& b) { return ordering_key(a) > ordering_key(b); });
}

std::vector<Instance> get_instances(SettingsLocation const& location, std::string_view group_id,
    std::string_view template_id, ReadPool const& pool)
{
    std::vector<Instance> instances;
    auto folder = library_path(location, { group_id, template_id });
    if (!folder)
        return instances;
    auto reader = fs::DirectoryReader::open(*folder);
    if (!reader)
        return instances;
    // (on-disk name, decoded name); reading refuses anything but a regular file, links followed, so no status query.
    std::vector<std::pair<std::string, std::string>> files;
    while (auto on_disk = reader->next()) {
        // The filter and the id use the decoded name, while the on-disk bytes are kept to open the
        // file, so a name that is not valid UTF-8 still opens.
        auto name = decode_utf8_lossy(*on_disk);
        if (is_instance_file_name(name))
            files.emplace_back(std::move(*on_disk), std::move(name));
    }
    // Each task writes only its own slot, so the order of the result does not depend on which task
    // finishes first.
    std::vector<std::optional<Instance>> read(files.size());
    parallel_for(files.size(), pool.spawn, pool.helpers, [&](std::size_t i) {
        // Every task opens its file relative to the one shared reader's folder, not by a rebuilt
        // path.
        if (auto text = fs::read_text_file_at(*reader, files[i].first)) {
            read[i] = parse_instance_file(*text, trim_md_extension(files[i].second));
            if (read[i])
                read[i]->version = file_version(*text);
        }
    });
    for (auto& instance : read) {
        if (instance)
            instances.push_back(std::move(*instance));
    }
    // The sort is stable, so instances with equal keys keep their listing order.
    sort_newest_first(instances);
    return instances;
}

Result<Instance> read_instance(SettingsLocation const& location, std::string_view group_id,
    std::string_view template_id, std::string_view instance_id)
{
    auto path = TRY(instance_file_path(location, group_id, template_id, instance_id));
    auto text = TRY(fs::read_text_file(path));
    auto instance = parse_instance_file(text, std::string(instance_id));
    if (!instance)
        return fail("the file has no front matter, so it holds no variation");
    instance->version = file_version(text);
    return std::move(*instance);
}

std::optional<Instance> get_instance(SettingsLocation const& location, std::string_view group_id,
    std::string_view template_id, std::string_view instance_id)
{
    // The failure's text is dropped; only its absence is kept.
    auto found = read_instance(location, group_id, template_id, instance_id);
    if (!found)
        return std::nullopt;
    return std::move(*found);
}

}
