// The iCloud Drive status walk over 50,000 entries, beside GNU find listing the same tree in the same run.

#include "library/icloud_status.hpp"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

using namespace quillforge;

namespace {

// 500 folders of 99 files each: 50,000 entries with the folders themselves.
std::filesystem::path const& tree()
{
    // Built once: mkdtemp swaps the XXXXXX for a unique name, and each file is created empty by
    // opening it with O_CREAT and closing it at once.
    static std::filesystem::path root = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "qf-bench-icloud-XXXXXX").string();
        std::filesystem::path dir = ::mkdtemp(pattern.data());
        for (int f = 0; f < 500; ++f) {
            auto folder = dir / ("group-" + std::to_string(f));
            std::filesystem::create_directory(folder);
            for (int i = 0; i < 99; ++i)
                ::close(::open((folder / ("template-" + std::to_string(i) + ".md")).c_str(), O_CREAT | O_WRONLY, 0644));
        }
        // Runs at process exit, after `root` has been assigned, and removes the whole tree.
        std::atexit([] { std::filesystem::remove_all(root); });
        return dir;
    }();
    return root;
}

void BM_CheckICloudStatus(benchmark::State& state)
{
    auto folder = tree().string();
    for (auto _ : state)
        benchmark::DoNotOptimize(icloud_status_of(folder));
}
BENCHMARK(BM_CheckICloudStatus)->Unit(benchmark::kMillisecond);

void BM_BaselineFindPrintf(benchmark::State& state)
{
    // `-printf ''` walks the tree and prints nothing, so the figure is the walk plus one process
    // start.
    auto command = "find '" + tree().string() + "' -printf ''";
    for (auto _ : state)
        benchmark::DoNotOptimize(std::system(command.c_str()));
}
BENCHMARK(BM_BaselineFindPrintf)->Unit(benchmark::kMillisecond);

}
