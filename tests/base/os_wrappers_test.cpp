#include "base/fs.hpp"
#include "base/open_file.hpp"
#include "base/process.hpp"
#include "base/working_folder.hpp"

#include "support/temp_dir.hpp"

#include <cerrno>
#include <gtest/gtest.h>

using namespace quillforge;
using quillforge::testing::TempDir;
using quillforge::testing::write_file;
namespace stdfs = std::filesystem;

// A failed wrapper names its call and keeps errno apart, while the message stays the text the user sees.
TEST(OsWrappersTest, AFailureNamesItsCallAndKeepsTheUsersText)
{
    TempDir dir;
    write_file(dir / "file", "x");
    stdfs::create_directory(dir / "folder");
    stdfs::create_directory_symlink(dir / "folder", dir / "link");
    auto listing = fs::DirectoryReader::open(dir.path());
    ASSERT_TRUE(listing);

    struct Case {
        char const* what;
        Error error;
        std::string_view call;
        int code;
    };
    Case const cases[] = {
        { "status of a missing file", fs::status(dir / "missing").error(), "stat", ENOENT },
        { "listing a file", fs::DirectoryReader::open(dir / "file").error(), "opendir", ENOTDIR },
        { "a link opened as a folder", fs::DirectoryReader::open_at(*listing, "link").error(), "openat", ENOTDIR },
        { "a missing entry without following", fs::link_status_at(*listing, "missing").error(), "fstatat", ENOENT },
        { "a new file where one exists", fs::create_new_file(dir / "file", 0600).error(), "open", EEXIST },
        { "a new file where a link points", fs::create_new_file(dir / "link", 0600).error(), "open", EEXIST },
        { "resolving a missing path", fs::real_path(dir / "missing").error(), "realpath", ENOENT },
        { "starting a missing program", spawn_process(dir / "missing", { "missing" }).error(), "posix_spawn", ENOENT },
        { "waiting for no child", wait_for_process(1).error(), "waitpid", ECHILD },
    };
    for (auto const& c : cases) {
        EXPECT_EQ(c.error.os_call, c.call) << c.what;
        EXPECT_EQ(c.error.os_code, c.code) << c.what;
        EXPECT_EQ(c.error.message, os_error(c.code).message) << c.what;
    }
}

TEST(OsWrappersTest, RunToSuccessIsTheProgramsExitStatus)
{
    EXPECT_TRUE(run_to_success("/bin/sh", { "sh", "-c", "exit 0" }));
    EXPECT_FALSE(run_to_success("/bin/sh", { "sh", "-c", "exit 3" }));
    EXPECT_FALSE(run_to_success("/bin/sh", { "sh", "-c", "kill -9 $$" }));
    EXPECT_FALSE(run_to_success("/no/such/program", { "program" }));
}

TEST(OsWrappersTest, TheWorkingFolderIsTheCurrentOneOrGetcwdsFailure)
{
    TempDir dir;
    stdfs::create_directory(dir / "gone");
    auto before = stdfs::current_path();
    stdfs::current_path(dir / "gone");
    auto here = working_folder();
    stdfs::remove(dir / "gone");
    auto gone = working_folder();
    stdfs::current_path(before);

    EXPECT_EQ(here.value_or(""), (stdfs::canonical(dir.path()) / "gone").string());
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error().os_call, "getcwd");
    EXPECT_EQ(gone.error().os_code, ENOENT);
}
