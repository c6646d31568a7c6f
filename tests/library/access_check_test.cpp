/*
 * Tests check_access, which reports whether a folder can be read and written, by turning each
 * result into JSON and comparing it with JSON built from the expected flags through the same
 * writer. The cases cover a missing or empty path, a plain file, a folder, a folder reached
 * through a symlink with a trailing slash, and folders that only another user is refused. The last
 * case plants links under the probe's names. Afterwards the folder is scanned to confirm that no
 * file named with the probe prefix is left behind.
 */
#include "library/access_check.hpp"
#include "support/as_nobody.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

using namespace quillforge;
using quillforge::testing::TempDir;

namespace {

// Fixed time handed to every check. The probe name written out in APlantedProbeNameIsNeverOpened
// is this stamp with each ':' turned into '-'.
constexpr char const* stamp = "2025-01-31T08:05:09.042Z";

// Compares whole results as JSON text, so one EXPECT_EQ covers every field and a mismatch prints
// as readable text.
std::string answer(AccessCheckResult const& r)
{
    std::string out;
    write_access_check_json(out, r);
    return out;
}

std::string const read_denied = "Read permission denied. On macOS, you may need to grant Full Disk Access in System "
                                "Settings > Privacy & Security.";
std::string const write_denied = "Write permission denied. On macOS, you may need to grant Full Disk Access in System "
                                 "Settings > Privacy & Security.";

// The combined flag is read && write, so expected(true, false, write_denied, "EACCES") gives
// false, true, false. An empty error or code becomes nullopt, so an empty string cannot be asked
// for as a value.
std::string expected(bool read, bool write, std::string const& error = "", std::string const& code = "")
{
    return answer({ read && write, read, write, error.empty() ? std::nullopt : std::optional(error),
        code.empty() ? std::nullopt : std::optional(code) });
}

// Looks only at the folder's direct entries, not below them, and returns false at the first name
// with the probe prefix.
bool leaves_no_test_file(std::filesystem::path const& folder)
{
    for (auto const& e : std::filesystem::directory_iterator(folder))
        if (e.path().filename().string().starts_with(".quillforge-access-test-"))
            return false;
    return true;
}

}

// Runs as any user. A plain file is reported as unwritable with EACCES, and an empty path is
// treated like a missing folder.
TEST(CheckAccess, FindingsAsRootCanSeeThem)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "folder");
    quillforge::testing::write_file(dir / "file", "x");
    std::filesystem::create_directory_symlink(dir / "folder", dir / "link");

    EXPECT_EQ(answer(check_access((dir / "missing").string(), stamp)),
        expected(false, false, "Folder does not exist.", "ENOENT"));
    EXPECT_EQ(answer(check_access("", stamp)), expected(false, false, "Folder does not exist.", "ENOENT"));
    EXPECT_EQ(answer(check_access((dir / "file").string(), stamp)), expected(false, false, write_denied, "EACCES"));
    EXPECT_EQ(answer(check_access((dir / "folder").string(), stamp)), expected(true, true));
    // The trailing slash makes the path resolve through the link to the folder, so both flags come
    // out true.
    EXPECT_EQ(answer(check_access((dir / "link").string() + "/", stamp)), expected(true, true));
    EXPECT_TRUE(leaves_no_test_file(dir / "folder"));
}

TEST(CheckAccess, RefusedListingAndRefusedWriting)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make folders only another user is refused";
    TempDir dir;
    // 0711 lets the other user pass through the temp folder by name without listing it, which is
    // how the two folders below are reached.
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0711));
    auto read_only = dir / "read-only";
    auto write_only = dir / "write-only";
    std::filesystem::create_directories(read_only);
    std::filesystem::create_directories(write_only);
    // 0555 allows listing but not creating, and 0333 allows creating but not listing, so each
    // folder fails exactly one of the two checks.
    std::filesystem::permissions(read_only, std::filesystem::perms(0555));
    std::filesystem::permissions(write_only, std::filesystem::perms(0333));

    auto as_nobody = [](std::filesystem::path const& folder) {
        return quillforge::testing::run_as_nobody([&] { return answer(check_access(folder.string(), stamp)); });
    };
    // Each refused folder yields a combined flag of false and the message for the one permission
    // that is missing.
    EXPECT_EQ(as_nobody(read_only), expected(true, false, write_denied, "EACCES"));
    EXPECT_EQ(as_nobody(write_only), expected(false, true, read_denied, "EACCES"));
    // Even where the directory cannot be listed, a probe created there must be removed.
    EXPECT_TRUE(leaves_no_test_file(write_only));
}

TEST(CheckAccess, APlantedProbeNameIsNeverOpened)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "folder");
    quillforge::testing::write_file(dir / "precious", "keep me");
    // The probe's name can be told in advance; a link planted under it (and under the next name tried) must not
    // let the check truncate or write what it points at.
    std::string probe = ".quillforge-access-test-2025-01-31T08-05-09.042Z";
    // Both the first name and the first fallback point at the same outside file, so the check must
    // pass over two taken names.
    std::filesystem::create_symlink(dir / "precious", dir / "folder" / probe);
    std::filesystem::create_symlink(dir / "precious", dir / "folder" / (probe + "-1"));

    EXPECT_EQ(answer(check_access((dir / "folder").string(), stamp)), expected(true, true));
    // The target keeps its text, and both links stay links, neither replaced nor removed. No file
    // is left at the third name either.
    EXPECT_EQ(quillforge::testing::read_file(dir / "precious"), "keep me");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "folder" / probe));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "folder" / (probe + "-1")));
    EXPECT_FALSE(std::filesystem::exists(dir / "folder" / (probe + "-2")));
}
