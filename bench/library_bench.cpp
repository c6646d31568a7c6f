// Listing the library (get_groups) and a template's variations (get_instances), each beside a plain loop that lists
// the same folders and opens and reads the same files in the same run.

#include "base/fs.hpp"
#include "library/frontmatter_writer.hpp"
#include "library/instances.hpp"
#include "library/library_listing.hpp"
#include "shell/async_runtime.hpp"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>
#include <unistd.h>

using namespace quillforge;
namespace stdfs = std::filesystem;

namespace {

stdfs::path make_temp_dir(char const* name)
{
    std::string pattern = (stdfs::temp_directory_path() / name).string();
    stdfs::path dir = ::mkdtemp(pattern.data());
    static std::vector<stdfs::path> made;
    if (made.empty())
        std::atexit([] {
            for (auto const& d : made)
                stdfs::remove_all(d);
        });
    made.push_back(dir);
    return dir;
}

void write(stdfs::path const& path, std::string const& text) { std::ofstream(path, std::ios::binary) << text; }

InputsMap typical_inputs()
{
    InputsMap inputs;
    inputs.set("topic", { .type = "string", .description = "What the prompt is about" });
    inputs.set("tone", { .type = "enum", .default_value = Json("friendly"),
                           .options = std::vector<std::string> { "friendly", "formal", "terse" } });
    inputs.set("length", { .type = "number", .default_value = Json(300) });
    return inputs;
}

// With its front matter about 2 KB, as a prompt of a few paragraphs is.
std::string typical_body() { return "Write about {{ topic }} in a {{ tone }} tone.\n\n" + std::string(1700, 'x'); }

// "settings.json" in `dir`, pointing at the library beside it.
SettingsLocation settings_for(stdfs::path const& dir)
{
    auto settings = dir / "settings.json";
    write(settings, "{\n  \"rootFolder\": \"" + (dir / "library").string() + "\"\n}");
    // The kernel would otherwise write the fresh library back while it is timed: at 1000 groups that is 100 MB.
    ::sync();
    return settings;
}

// A library of `groups` groups of 50 templates, with "settings.json" pointing at it (HOME is the library's folder).
SettingsLocation const& library_of(int groups)
{
    static std::map<int, SettingsLocation> made;
    if (auto it = made.find(groups); it != made.end())
        return it->second;
    auto dir = make_temp_dir("qf-bench-library-XXXXXX");
    for (int g = 0; g < groups; ++g) {
        for (int t = 0; t < 50; ++t) {
            auto folder = dir / "library" / ("group-" + std::to_string(g)) / ("template-" + std::to_string(t));
            stdfs::create_directories(folder);
            write(folder / "template.md",
                compose_template_markdown("Template " + std::to_string(t), typical_body(), typical_inputs()));
        }
    }
    return made.emplace(groups, settings_for(dir)).first->second;
}

// One group of eight templates at the library's file limit, whose names are a tiny part of what they hold.
SettingsLocation const& large_library()
{
    static SettingsLocation const made = [] {
        auto dir = make_temp_dir("qf-bench-large-XXXXXX");
        for (int t = 0; t < 8; ++t) {
            auto folder = dir / "library/large" / ("template-" + std::to_string(t));
            stdfs::create_directories(folder);
            auto text = compose_template_markdown("Template " + std::to_string(t), typical_body(), typical_inputs());
            text.resize(fs::max_file_size, 'x');
            write(folder / "template.md", text);
        }
        return settings_for(dir);
    }();
    return made;
}

// A file's whole content, read the plainest way: open, then read into one buffer until the end.
std::size_t read_whole(std::string const& path, std::string& buffer)
{
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return 0;
    std::size_t size = 0;
    for (ssize_t n; (n = ::read(fd, buffer.data() + size, buffer.size() - size)) > 0;) {
        size += static_cast<std::size_t>(n);
        if (size == buffer.size())
            buffer.resize(buffer.size() * 2);
    }
    ::close(fd);
    return size;
}

// The same work without any of the library's rules, as the simplest loop does it: list each folder and read each
// file whole into one reused buffer. No entry's type is asked for: opening a folder or a template that is not there
// just fails, and reading a folder gives nothing.
std::size_t read_tree(std::string const& folder, int depth)
{
    static thread_local std::string buffer(64 * 1024, '\0');
    std::size_t bytes = 0;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    while (dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        std::string path = folder + "/" + entry->d_name;
        if (depth == 0)
            bytes += read_whole(path, buffer);
        else if (depth == 1)
            bytes += read_whole(path + "/template.md", buffer);
        else
            bytes += read_tree(path, depth - 1);
    }
    ::closedir(dir);
    return bytes;
}

// The app's runtime; the listing reads on every one of its threads, as get_groups does in the app.
ReadPool app_pool()
{
    static AsyncRuntime runtime;
    return { [](std::function<void()> task) { runtime.spawn(std::move(task)); }, runtime.threads() - 1 };
}

// The largest resident size while `run` runs, in MiB: the kernel's high-water mark, reset first.
template<typename Run>
double peak_rss_mib(Run run)
{
    std::ofstream("/proc/self/clear_refs") << "5";
    run();
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:"))
            return std::stod(line.substr(6)) / 1024;
    }
    return 0;
}

void report(benchmark::State& state, double peak_mib)
{
    double templates = static_cast<double>(state.range(0) * 50);
    state.counters["templates"] = templates;
    state.counters["per_template"] = benchmark::Counter(templates, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["peak_MiB"] = peak_mib;
}

void BM_GetGroups(benchmark::State& state)
{
    auto const& location = library_of(static_cast<int>(state.range(0)));
    auto pool = app_pool();
    for (auto _ : state)
        benchmark::DoNotOptimize(list_groups(location, pool));
    report(state, peak_rss_mib([&] { benchmark::DoNotOptimize(list_groups(location, pool)); }));
}

// The same listing on the calling thread alone: what the parallel reading adds to it.
void BM_GetGroupsOneThread(benchmark::State& state)
{
    auto const& location = library_of(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(list_groups(location));
    report(state, peak_rss_mib([&] { benchmark::DoNotOptimize(list_groups(location)); }));
}

stdfs::path library_root(benchmark::State const& state)
{
    return library_of(static_cast<int>(state.range(0)))->parent_path() / "library";
}

void BM_BaselineReadLibrary(benchmark::State& state)
{
    auto root = library_root(state).string();
    for (auto _ : state)
        benchmark::DoNotOptimize(read_tree(root, 2));
    report(state, peak_rss_mib([&] { benchmark::DoNotOptimize(read_tree(root, 2)); }));
}

// The same loop with the groups shared out among eight threads.
std::size_t read_tree_on_threads(std::string const& root, unsigned threads)
{
    std::vector<std::string> groups;
    for (auto const& entry : stdfs::directory_iterator(root))
        groups.push_back(entry.path().string());
    std::atomic<std::size_t> next { 0 }, bytes { 0 };
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (std::size_t g; (g = next.fetch_add(1)) < groups.size();)
                bytes += read_tree(groups[g], 1);
        });
    }
    for (auto& worker : workers)
        worker.join();
    return bytes;
}

void BM_BaselineReadLibrary8Threads(benchmark::State& state)
{
    auto root = library_root(state).string();
    for (auto _ : state)
        benchmark::DoNotOptimize(read_tree_on_threads(root, 8));
    report(state, peak_rss_mib([&] { benchmark::DoNotOptimize(read_tree_on_threads(root, 8)); }));
}

// 20 to 1000 groups of 50 templates: the listing must grow linearly with the library. A warm-up pass first, so
// that no case is timed on its first, cold reading (at 1000 groups one pass is all the default time allows), and
// several passes of each.
#define QF_LIBRARY_SIZES                                                                                              \
    ->Arg(20)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(1)->MinTime(3)
BENCHMARK(BM_GetGroups) QF_LIBRARY_SIZES;
BENCHMARK(BM_GetGroupsOneThread) QF_LIBRARY_SIZES;
BENCHMARK(BM_BaselineReadLibrary) QF_LIBRARY_SIZES;
BENCHMARK(BM_BaselineReadLibrary8Threads) QF_LIBRARY_SIZES;

// Templates at the file limit, listed on one thread against one thread reading them whole into a reused buffer.
void BM_GetGroupsLargeTemplates(benchmark::State& state)
{
    auto const& location = large_library();
    for (auto _ : state)
        benchmark::DoNotOptimize(list_groups(location));
}
BENCHMARK(BM_GetGroupsLargeTemplates)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(1);

void BM_BaselineReadLargeTemplates(benchmark::State& state)
{
    auto root = large_library()->parent_path() / "library";
    for (auto _ : state)
        benchmark::DoNotOptimize(read_tree(root.string(), 2));
}
BENCHMARK(BM_BaselineReadLargeTemplates)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(1);

// One template with 1,000 variations.
SettingsLocation const& variations()
{
    static SettingsLocation location = [] {
        auto dir = make_temp_dir("qf-bench-variations-XXXXXX");
        auto folder = dir / "library/g/t";
        stdfs::create_directories(folder);
        write(folder / "template.md", compose_template_markdown("T", typical_body(), typical_inputs()));
        ValuesMap values = Json::object();
        values["topic"] = "Rivers of Europe";
        values["tone"] = "formal";
        values["length"] = 250;
        for (int i = 0; i < 1000; ++i) {
            auto stamp = "2025-01-01T10:" + std::to_string(10 + i % 50) + ":00.000Z";
            write(folder / ("variation-" + std::to_string(i) + ".md"),
                compose_instance_markdown("Variation " + std::to_string(i), "For the team", typical_body(),
                    typical_inputs(), values, stamp, stamp));
        }
        auto settings = dir / "settings.json";
        write(settings, "{\n  \"rootFolder\": \"" + (dir / "library").string() + "\"\n}");
        return SettingsLocation(settings);
    }();
    return location;
}

void BM_GetInstances(benchmark::State& state)
{
    auto const& location = variations();
    for (auto _ : state)
        benchmark::DoNotOptimize(get_instances(location, "g", "t", app_pool()));
}
BENCHMARK(BM_GetInstances)->Unit(benchmark::kMillisecond);

void BM_BaselineReadVariations(benchmark::State& state)
{
    auto folder = variations()->parent_path() / "library/g/t";
    for (auto _ : state)
        benchmark::DoNotOptimize(read_tree(folder.string(), 0));
}
BENCHMARK(BM_BaselineReadVariations)->Unit(benchmark::kMillisecond);

}
