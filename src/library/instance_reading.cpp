#include "base/fs.hpp"
#include "base/unicode.hpp"
#include "library/frontmatter.hpp"
#include "library/instances.hpp"
#include "library/paths.hpp"

#include <algorithm>

namespace quillforge {

namespace {

std::string_view ordering_key(Instance const& instance)
{
    if (instance.updated_at)
        return *instance.updated_at;
    if (instance.created_at)
        return *instance.created_at;
    return {};
}

bool is_variation_file_name(std::string_view name) { return name.ends_with(".md") && name != "template.md"; }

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
        auto name = decode_utf8_lossy(*on_disk);
        if (is_variation_file_name(name))
            files.emplace_back(std::move(*on_disk), std::move(name));
    }
    std::vector<std::optional<Instance>> read(files.size());
    parallel_for(files.size(), pool.spawn, pool.helpers, [&](std::size_t i) {
        if (auto text = fs::read_text_file_at(*reader, files[i].first))
            read[i] = parse_instance_file(*text, trim_md_extension(files[i].second));
    });
    for (auto& instance : read) {
        if (instance)
            instances.push_back(std::move(*instance));
    }
    sort_newest_first(instances);
    return instances;
}

std::optional<Instance> get_instance(SettingsLocation const& location, std::string_view group_id,
    std::string_view template_id, std::string_view instance_id)
{
    auto path = instance_file_path(location, group_id, template_id, instance_id);
    if (!path)
        return std::nullopt;
    auto text = fs::read_text_file(*path);
    if (!text)
        return std::nullopt;
    return parse_instance_file(*text, std::string(instance_id));
}

}
