/*
 * Tests replace_file and replace_file_if_unchanged on real files in a temporary folder. They cover
 * the mode given to new and replaced files, writing through or refusing symbolic links, and the
 * errors and leftovers of failed replaces. They also cover yielding to another writer after a
 * snapshot, and how a save waits on the folder's lock before it removes temporary files that
 * killed saves left behind. Most tests end by listing the folder to show that no temporary file
 * remains.
 */
#include "base/atomic_file.hpp"
#include "base/fs.hpp"

#include "support/temp_dir.hpp"
#include "support/as_nobody.hpp"

#include <algorithm>
#include <chrono>
#include <future>
#include <optional>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

using namespace quillforge;
using quillforge::testing::read_file;
using quillforge::testing::TempDir;
using quillforge::testing::write_file;
namespace stdfs = std::filesystem;

namespace {

// Keeps the permission, setuid, setgid and sticky bits and drops the file-type bits, so modes
// compare as plain octal.
mode_t mode_of(stdfs::path const& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Sorted, so the listing compares equal whatever order the folder gives.
std::vector<std::string> names_in(stdfs::path const& folder)
{
    std::vector<std::string> names;
    for (auto const& entry : stdfs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
}

}

TEST(AtomicFileTest, NewFilesTakeTheCallersModeLessTheUmask)
{
    TempDir dir;
    // Under umask 022 the default mode comes out as 0644 and a requested 0777 as 0755, which shows
    // the umask is applied to the caller's mode.
    mode_t old_mask = ::umask(022);
    ASSERT_TRUE(replace_file(dir / "plain", "a"));
    ASSERT_TRUE(replace_file(dir / "program", "b", 0777));
    ::umask(old_mask);
    EXPECT_EQ(mode_of(dir / "plain"), 0644u);
    EXPECT_EQ(mode_of(dir / "program"), 0755u);
    EXPECT_EQ(read_file(dir / "plain"), "a");
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string> { "plain", "program" }));
}

TEST(AtomicFileTest, ReplacingKeepsModeAndLinks)
{
    TempDir dir;
    write_file(dir / "target.md", "old");
    ::chmod((dir / "target.md").c_str(), 0600);
    stdfs::create_symlink("target.md", dir / "link.md");

    // Writing through link.md replaces the target's content but keeps both the link and the
    // target's 0600 mode.
    ASSERT_TRUE(replace_file(dir / "link.md", "new"));
    EXPECT_TRUE(stdfs::is_symlink(dir / "link.md"));
    EXPECT_EQ(read_file(dir / "target.md"), "new");
    EXPECT_EQ(mode_of(dir / "target.md"), 0600u);
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string> { "link.md", "target.md" }));
}

TEST(AtomicFileTest, AFailedReplaceLeavesTheOldFileAndNoTemporary)
{
    TempDir dir;
    auto missing = replace_file(dir / "no-folder/file", "x");
    ASSERT_FALSE(missing);
    // Errors read as the system's text followed by the errno in parentheses.
    EXPECT_EQ(missing.error().message, "No such file or directory (os error 2)");

    stdfs::create_directory(dir / "a-folder");
    auto onto_folder = replace_file(dir / "a-folder", "x");
    ASSERT_FALSE(onto_folder);
    EXPECT_EQ(onto_folder.error().message, "Is a directory (os error 21)");
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string> { "a-folder" }));

    write_file(dir / "locked/file", "old");
    // The folders stay 0755 and owned by the test's user, so nobody can enter them but cannot
    // create files in them. The file is 0666 and writable by anyone, yet the replace is still
    // expected to fail, because it needs a new file beside the target.
    stdfs::permissions(dir.path(), stdfs::perms(0755));
    stdfs::permissions(dir / "locked", stdfs::perms(0755));
    stdfs::permissions(dir / "locked/file", stdfs::perms(0666));
    auto refused = quillforge::testing::run_as_nobody([&] {
        auto replaced = replace_file(dir / "locked/file", "new");
        return replaced ? std::string("replaced") : replaced.error().message;
    });
    // Where the switch to nobody is not possible, run_as_nobody gives nothing and the rest of the
    // test is skipped.
    if (!refused)
        GTEST_SKIP() << "cannot drop privileges to nobody here";
    EXPECT_EQ(*refused, "Permission denied (os error 13)");
    EXPECT_EQ(read_file(dir / "locked/file"), "old");
    EXPECT_EQ(names_in(dir / "locked"), (std::vector<std::string> { "file" }));
}

TEST(AtomicFileTest, RefusingLinksLeavesLinkAndTargetAsTheyWere)
{
    TempDir dir;
    write_file(dir / "outside/target", "old");
    stdfs::create_directory(dir / "inside");
    stdfs::create_symlink(dir / "outside/target", dir / "inside/link.md");
    stdfs::create_symlink(dir / "outside/missing", dir / "inside/dangling.md");

    for (auto name : { "link.md", "dangling.md" }) {
        // FinalLink::Refuse applies to a dangling link too, and no file is created at the link's
        // missing target.
        auto refused = replace_file(dir / "inside" / name, "new", 0666, FinalLink::Refuse);
        ASSERT_FALSE(refused) << name;
        EXPECT_EQ(refused.error().message, (dir / "inside" / name).string() + " is a symbolic link; it is not written through");
        EXPECT_TRUE(stdfs::is_symlink(dir / "inside" / name));
    }
    EXPECT_EQ(read_file(dir / "outside/target"), "old");
    EXPECT_FALSE(stdfs::exists(dir / "outside/missing"));
    EXPECT_EQ(names_in(dir / "inside"), (std::vector<std::string> { "dangling.md", "link.md" }));
    EXPECT_EQ(names_in(dir / "outside"), (std::vector<std::string> { "target" }));
}

TEST(AtomicFileTest, AReplaceAgainstASnapshotYieldsToAnyWriterThatCameFirst)
{
    // What another program does to the file between the read and the replace.
    struct Case {
        char const* name;
        void (*meddle)(stdfs::path const& file);
        bool replaced;
        char const* left; // the file's content afterwards, or null when it is gone
    };
    // Each case gives whether the replace should happen and what the file should hold afterwards.
    // Only the untouched file is expected to be replaced.
    Case const cases[] {
        { "nothing", [](stdfs::path const&) {}, true, "mine" },
        // Same length and the old modification time put back: only the bytes tell.
        { "rewritten in place", [](stdfs::path const& file) {
              struct stat before {};
              ::stat(file.c_str(), &before);
              write_file(file, "THEM");
              // Putting back the old access and modification times leaves the bytes as the only
              // change to detect.
              struct timespec const times[2] { before.st_atim, before.st_mtim };
              ::utimensat(AT_FDCWD, file.c_str(), times, 0);
          }, false, "THEM" },
        { "replaced by another file with the same bytes", [](stdfs::path const& file) {
              // The rename puts a different file at the path with the same bytes that were read,
              // so the replace is expected to yield even though the content matches.
              write_file(stdfs::path(file).replace_filename("other"), "read");
              stdfs::rename(stdfs::path(file).replace_filename("other"), file);
          }, false, "read" },
        { "deleted", [](stdfs::path const& file) { stdfs::remove(file); }, false, nullptr },
    };
    for (auto const& c : cases) {
        TempDir dir;
        auto file = dir / "file.md";
        write_file(file, "read");
        auto snapshot = FileSnapshot::take(file);
        ASSERT_TRUE(snapshot) << c.name;
        EXPECT_EQ(snapshot->content(), "read");
        c.meddle(file);

        // Yielding is a success with the value false, so ASSERT_TRUE fails only on an error.
        auto replaced = replace_file_if_unchanged(*snapshot, "mine", FinalLink::Refuse);
        ASSERT_TRUE(replaced) << c.name;
        EXPECT_EQ(*replaced, c.replaced) << c.name;
        if (c.left)
            EXPECT_EQ(read_file(file), c.left) << c.name;
        else
            EXPECT_FALSE(stdfs::exists(file)) << c.name;
        // No temporary file stays behind either way.
        EXPECT_EQ(names_in(dir.path()), c.left ? std::vector<std::string> { "file.md" } : std::vector<std::string> {})
            << c.name;
    }
}

// A killed save leaves its temporary file behind; the next save of the same file removes it once it holds the
// folder's lock, which every save holds from its temporary file's creation to the rename, so that a temporary file
// in use is never taken.
TEST(AtomicFileTest, TheNextSaveRemovesWhatKilledSavesLeftButWaitsForOneThatRuns)
{
    TempDir dir;
    write_file(dir / "file.md", "old");
    // Only names of the form .file.md.tmp- followed by sixteen lowercase hex digits count as this
    // file's leftovers. Each name in `others` breaks one part of that pattern.
    std::vector<std::string> const leftovers { ".file.md.tmp-0123456789abcdef", ".file.md.tmp-fedcba9876543210" };
    // Another file's, and names that only look like ours.
    std::vector<std::string> const others { ".other.md.tmp-0123456789abcdef", ".file.md.tmp-0123",
        ".file.md.tmp-0123456789ABCDEF", "file.md.tmp-0123456789abcdef", ".file.md.tmp-0123456789abcdef0" };
    for (auto const& name : leftovers)
        write_file(dir / name, "cut");
    for (auto const& name : others)
        write_file(dir / name, "theirs");
    // A folder with a matching name is left in place, as the expected listing below shows.
    stdfs::create_directory(dir / ".file.md.tmp-00000000000000ff");

    // As a save that runs holds it.
    std::optional<fs::DirectoryReader> running;
    // Takes the folder's exclusive lock the way a running save holds it.
    running.emplace(fs::DirectoryReader::open(dir.path()).value());
    ASSERT_TRUE(fs::lock_exclusive(*running));
    auto next = std::async(std::launch::async, [&] { return replace_file(dir / "file.md", "new"); });
    // Not finishing within 300 ms shows the save waiting on the lock, and the leftovers are still
    // present meanwhile.
    EXPECT_EQ(next.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    for (auto const& name : leftovers)
        EXPECT_TRUE(stdfs::exists(dir / name)) << name;
    // Destroying the reader releases the lock and lets the waiting save go on.
    running.reset();

    ASSERT_TRUE(next.get());
    EXPECT_EQ(read_file(dir / "file.md"), "new");
    // The leftovers are gone, while the look-alike files, the folder and the saved file remain.
    auto expected = others;
    expected.push_back("file.md");
    expected.push_back(".file.md.tmp-00000000000000ff");
    std::ranges::sort(expected);
    EXPECT_EQ(names_in(dir.path()), expected);
}
