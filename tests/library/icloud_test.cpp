#include "library/icloud_status.hpp"
#include "library/icloud_walk.hpp"
#include "support/temp_dir.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quillforge;
using quillforge::testing::TempDir;
using quillforge::testing::read_file;
using quillforge::testing::write_file;

namespace {

// Sorts what the walk reports, because the tests compare against fixed lists and the walk's
// callback order is not fixed by these tests.
std::vector<std::string> pending_in(std::string const& folder, std::uint32_t budget = icloud_scan_budget)
{
    std::vector<std::string> found;
    walk_icloud_pending(folder, budget, [&](std::string p) { found.push_back(std::move(p)); });
    std::ranges::sort(found);
    return found;
}

void touch(std::filesystem::path const& path) { write_file(path, ""); }

}

TEST(ICloudWalk, PlaceholdersAreRecognisedByNameAlone)
{
    TempDir dir;
    std::string f = dir.path().string();
    for (auto const* name : { ".Notes.md.icloud", "Draft.md.icloud", "..x.icloud", ".icloud", "Notes.ICLOUD", "plain.md",
             "x.icloud.md" })
        touch(dir / name);
    std::filesystem::create_directories(dir / "Archive.icloud" / "inner");
    touch(dir / "Archive.icloud" / "inner" / "deep.icloud");
    std::filesystem::create_directories(dir / "sub");
    touch(dir / "sub" / "y.icloud");
    std::filesystem::create_directories(dir / "elsewhere");
    touch(dir / "elsewhere" / "z.icloud");
    std::filesystem::create_directory_symlink(dir / "elsewhere", dir / "link");

    // A placeholder is recognised by an exact, case-sensitive ".icloud" suffix, and one leading
    // dot is dropped: ".Notes.md.icloud" gives "Notes.md", "..x.icloud" gives ".x", and ".icloud"
    // gives an empty name, so the path ends in "/". "Archive.icloud" is reported as "Archive" and
    // not entered, so "deep" is absent. "sub" is descended, but "link" is not, so "z" appears
    // once.
    std::vector<std::string> expected { f + "/", f + "/.x", f + "/Archive", f + "/Draft.md", f + "/Notes.md",
        f + "/elsewhere/z", f + "/sub/y" };
    std::ranges::sort(expected);
    EXPECT_EQ(pending_in(f), expected);
}

TEST(ICloudWalk, BudgetBoundsTheWholeWalk)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "a");
    std::filesystem::create_directories(dir / "b");
    for (int i = 0; i < 30000; ++i) {
        for (auto const* sub : { "a", "b" }) {
            auto name = fmt::format("f{}.icloud", i);
            int fd = ::open((dir / sub / name).c_str(), O_CREAT | O_WRONLY, 0644);
            ASSERT_GE(fd, 0);
            ::close(fd);
        }
    }
    // The two folders themselves use two units of the budget.
    EXPECT_EQ(pending_in(dir.path().string()).size(), icloud_scan_budget - 2);
    // With a budget of 5, one unit goes to the first folder entered, which leaves 4 for
    // placeholders.
    EXPECT_EQ(pending_in(dir.path().string(), 5).size(), 4u);
    EXPECT_TRUE(pending_in(dir.path().string(), 0).empty());
    // A folder that does not exist yields nothing rather than an error.
    EXPECT_TRUE(pending_in((dir / "missing").string()).empty());
}

TEST(ICloudStatus, MarkersAndCountDecide)
{
    TempDir dir;
    auto drive = dir / "Library" / "Mobile Documents" / "com~apple~CloudDocs" / "Prompts";
    std::filesystem::create_directories(drive);
    std::filesystem::create_directories(dir / "plain");
    std::filesystem::create_directories(dir / "pending");
    touch(dir / "pending" / "a.md.icloud");

    struct Case {
        std::optional<std::string> folder;
        bool in_icloud, syncing;
        std::uint32_t pending;
    };
    // The status follows the path text as well as the contents. A path under "Mobile Documents"
    // counts as in iCloud even when nothing is pending, and even when it does not exist. A folder
    // holding a placeholder counts as in iCloud and syncing without any marker in its path.
    std::vector<Case> const cases {
        { std::nullopt, false, false, 0 },
        { (dir / "plain").string(), false, false, 0 },
        { drive.string(), true, false, 0 },
        { (dir / "pending").string(), true, true, 1 },
        { (dir / "missing" / "Mobile Documents/").string(), true, false, 0 },
    };
    for (auto const& c : cases) {
        auto status = icloud_status_of(c.folder);
        EXPECT_EQ(status.in_icloud, c.in_icloud) << c.folder.value_or("none");
        EXPECT_EQ(status.syncing, c.syncing) << c.folder.value_or("none");
        EXPECT_EQ(status.pending_items, c.pending) << c.folder.value_or("none");
    }
}

TEST(ICloudDownloader, RunsTheToolPerItemWithThePathAsOneArgument)
{
    TempDir dir;
    auto lib = dir / "lib";
    std::filesystem::create_directories(lib);
    touch(lib / "with space; rm -rf x.md.icloud");
    touch(lib / "b.icloud");
    auto log = dir / "log";
    auto tool = dir / "brctl";
    // The script appends the argument count and the first two arguments to the log. A line such as
    // "2|download|…" shows that the whole path arrived as a single argument, spaces and semicolon
    // included.
    write_file(tool, "#!/bin/sh\nprintf '%s|%s|%s\\n' \"$#\" \"$1\" \"$2\" >> '" + log.string() + "'\n");
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);

    // The return value counts the items handed to the tool: two placeholders give 2.
    EXPECT_EQ(ICloudDownloader(run_to_success, tool.string()).download_pending(lib.string()), 2u);
    auto lines = read_file(log);
    EXPECT_NE(lines.find("2|download|" + (lib / "with space; rm -rf x.md").string() + "\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("2|download|" + (lib / "b").string() + "\n"), std::string::npos) << lines;
    EXPECT_EQ(ICloudDownloader(run_to_success, tool.string()).download_pending(std::nullopt), 0u);
}

TEST(ICloudDownloader, FallsBackToReadingOneByteWhenTheToolFails)
{
    TempDir dir;
    auto lib = dir / "lib";
    std::filesystem::create_directories(lib);
    // Each pending item's real path is a FIFO, which can be opened for writing only while the fallback has it open.
    std::vector<std::future<bool>> readers;
    for (auto const* name : { "a", "b", "c" }) {
        touch(lib / (std::string(name) + ".icloud"));
        auto fifo = lib / name;
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        readers.push_back(std::async(std::launch::async, [fifo] {
            // Without a reader a non-blocking open fails; retry until the fallback opens it, for ten seconds at most.
            for (int tries = 0; tries < 1000; ++tries) {
                int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    [[maybe_unused]] auto n = ::write(fd, "x", 1);
                    ::close(fd);
                    return true;
                }
                ::usleep(10000);
            }
            return false;
        }));
    }
    auto tool = dir / "brctl";
    write_file(tool, "#!/bin/sh\nexit 3\n");
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);

    // All three items are counted although the tool exits with status 3, because each falls back
    // to opening its FIFO. That open is what lets the matching writer thread succeed.
    EXPECT_EQ(ICloudDownloader(run_to_success, tool.string()).download_pending(lib.string()), 3u);
    for (auto& r : readers)
        EXPECT_TRUE(r.get());

    // A tool that cannot be started at all: the read is tried and its failure ignored.
    auto none = dir / "none";
    std::filesystem::create_directories(none);
    touch(none / "gone.icloud");
    // The tool path does not exist and "gone" has no real file, yet the item is still counted.
    EXPECT_EQ(ICloudDownloader(run_to_success, (dir / "no-such-tool").string()).download_pending(none.string()), 1u);
}
