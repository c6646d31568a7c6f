#include "library/library_listing.hpp"

#include "base/fs.hpp"
#include "base/unicode.hpp"
#include "library/frontmatter.hpp"
#include "library/name_order.hpp"

#include <algorithm>
#include <iterator>
#include <optional>

namespace quillforge {

namespace {

// A folder entry that may be a template: its group, its id and its entry name. Its file's path is made only when it
// is read, so that a large library does not hold a path for each of its templates.
struct Candidate {
    std::size_t group;
    std::string id;
    std::string entry;
};

bool is_folder(fs::DirectoryReader const& folder, fs::DirectoryEntry const& entry)
{
    if (entry.type != fs::EntryType::Unknown)
        return entry.type == fs::EntryType::Directory;
    auto st = fs::status_at(folder, entry.name);
    return st && fs::is_directory(*st);
}

// Each visible entry of a group folder. No status query: opening "<entry>/template.md" fails for anything that is
// not a folder or a link to one, which is the test the listing needs.
void collect_candidates(std::string const& group_path, std::size_t group, std::vector<Candidate>& out)
{
    auto folder = fs::DirectoryReader::open(group_path);
    if (!folder)
        return;
    while (auto entry = folder->next_entry()) {
        auto id = decode_utf8_lossy(entry->name);
        if (!id.starts_with('.'))
            out.push_back({ group, std::move(id), std::move(entry->name) });
    }
}

// The display names of the candidates, in their order; none where "template.md" cannot be read as text. Only the
// front matter is kept: the rest of a file is read only to check that it is text.
std::vector<std::optional<std::string>> read_names(
    std::vector<Candidate> const& candidates, std::vector<std::string> const& group_paths, ReadPool const& pool)
{
    std::vector<std::optional<std::string>> names(candidates.size());
    parallel_for(candidates.size(), pool.spawn, pool.helpers, [&](std::size_t i) {
        auto const& candidate = candidates[i];
        auto path = group_paths[candidate.group] + "/" + candidate.entry + "/template.md";
        if (auto start = fs::read_text_file_start(path, frontmatter_settled))
            names[i] = parse_template_name(*start);
    });
    return names;
}

// Hands each readable candidate, in listing order, to `add(group, template)`.
template<typename Add>
void read_templates(
    std::vector<Candidate>& candidates, std::vector<std::string> const& group_paths, ReadPool const& pool, Add add)
{
    auto names = read_names(candidates, group_paths, pool);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (names[i])
            add(candidates[i].group, Template { .id = std::move(candidates[i].id), .name = std::move(*names[i]) });
    }
}

}

std::vector<Template> list_group_templates(std::filesystem::path const& group_folder, ReadPool const& pool)
{
    std::vector<std::string> group_paths { group_folder.string() };
    std::vector<Candidate> candidates;
    collect_candidates(group_paths[0], 0, candidates);
    std::vector<Template> templates;
    read_templates(candidates, group_paths, pool, [&](std::size_t, Template tmpl) { templates.push_back(std::move(tmpl)); });
    sort_by_lower_name(templates);
    return templates;
}

std::vector<Group> list_groups(SettingsLocation const& location, ReadPool const& pool)
{
    std::vector<Group> groups;
    auto root = load_settings(location).root_folder;
    if (!root)
        return groups;
    auto folder = fs::DirectoryReader::open(*root);
    if (!folder)
        return groups;
    std::vector<std::string> group_paths;
    std::filesystem::path root_path = *root;
    while (auto entry = folder->next_entry()) {
        auto id = decode_utf8_lossy(entry->name);
        if (id.starts_with('.') || !is_folder(*folder, *entry))
            continue;
        group_paths.push_back((root_path / entry->name).string());
        groups.push_back(Group { id, std::move(id), {} });
    }
    // Every group's entries first, each group listed on a thread of its own, then all of the library's files in
    // one parallel pass, so that one large group is shared out too.
    std::vector<std::vector<Candidate>> per_group(groups.size());
    parallel_for(groups.size(), pool.spawn, pool.helpers,
        [&](std::size_t group) { collect_candidates(group_paths[group], group, per_group[group]); });
    // Each group's entries are freed once moved, and its list is made to size, so that a large library is not held
    // twice over.
    std::vector<Candidate> candidates;
    for (std::size_t group = 0; group < groups.size(); ++group) {
        std::ranges::move(per_group[group], std::back_inserter(candidates));
        groups[group].templates.reserve(per_group[group].size());
        std::vector<Candidate>().swap(per_group[group]);
    }
    read_templates(candidates, group_paths, pool,
        [&](std::size_t group, Template tmpl) { groups[group].templates.push_back(std::move(tmpl)); });
    for (auto& group : groups)
        sort_by_lower_name(group.templates);
    sort_by_lower_name(groups);
    return groups;
}

}
