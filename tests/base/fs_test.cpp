#include "base/fs.hpp"

#include "support/temp_dir.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <vector>

using namespace quillforge;
using quillforge::testing::TempDir;
using quillforge::testing::write_file;
namespace stdfs = std::filesystem;

TEST(FsTest, ErrorsCarryTheSystemMessageAndNumber)
{
    TempDir dir;
    auto missing = fs::read_file(dir / "missing");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message, "No such file or directory (os error 2)");

    auto folder = fs::read_file(dir.path());
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.error().message, "Is a directory (os error 21)");
}

// The first read is a fixed buffer; sizes on either side of it, and a file read again after it changed, come back
// whole. An empty device is no file to read.
TEST(FsTest, ReadsEveryFileWholeWhateverItsSize)
{
    TempDir dir;
    for (std::size_t size : { 0UZ, 1UZ, 16383UZ, 16384UZ, 16385UZ, 100000UZ }) {
        std::string text(size, 'x');
        for (std::size_t i = 0; i < size; i += 997)
            text[i] = static_cast<char>('a' + i % 26);
        write_file(dir / "sized", text);
        auto read = fs::read_file(dir / "sized");
        ASSERT_TRUE(read) << size;
        EXPECT_EQ(*read, text) << size;
    }
    write_file(dir / "kept", "short");
    auto opened = fs::read_file_keeping_open(dir / "kept").value();
    write_file(dir / "kept", std::string(20000, 'y'));
    EXPECT_EQ(fs::read_again(opened.file).value(), std::string(20000, 'y'));
    EXPECT_EQ(fs::read_file("/dev/null").error().message, "not a regular file");
}

TEST(FsTest, TextFilesMustBeUtf8)
{
    TempDir dir;
    write_file(dir / "good", "caf\xC3\xA9");
    write_file(dir / "bad", "caf\xE9");
    write_file(dir / "cut", "\xE2\x82");
    EXPECT_EQ(fs::read_text_file(dir / "good").value(), "caf\xC3\xA9");
    for (auto name : { "bad", "cut" }) {
        auto read = fs::read_text_file(dir / name);
        ASSERT_FALSE(read) << name;
        EXPECT_EQ(read.error().message, "stream did not contain valid UTF-8");
        EXPECT_TRUE(fs::read_file(dir / name)) << "bytes are still readable";
    }
}

// A reader of a text's start keeps only what it asks for, and still takes the file as read_text_file does: every
// character is checked, wherever the pieces it is read in cut it, and the same files are refused.
TEST(FsTest, TheStartOfATextIsReadAsTheWholeTextWouldBe)
{
    TempDir dir;
    // Characters of one to four bytes, so that the pieces' ends cut each kind of character somewhere.
    std::string mixed;
    while (mixed.size() < 300000)
        mixed += "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    struct Case {
        char const* what;
        std::string text;
        std::size_t enough_at; // the start's length that suffices
    };
    Case const cases[] {
        { "stopped early", mixed, 1 },
        { "never enough", mixed, SIZE_MAX },
        { "empty", "", 1 },
        { "a bad byte far past the start", mixed + "\xFF" + mixed, 1 },
        { "a character cut at the end", mixed + "\xE2\x82", 1 },
    };
    for (auto const& c : cases) {
        write_file(dir / "text", c.text);
        auto start = fs::read_text_file_start(dir / "text", [&](std::string_view s) { return s.size() >= c.enough_at; });
        auto whole = fs::read_text_file(dir / "text");
        ASSERT_EQ(start.has_value(), whole.has_value()) << c.what;
        if (!start) {
            EXPECT_EQ(start.error().message, whole.error().message) << c.what;
            continue;
        }
        EXPECT_TRUE(whole->starts_with(*start)) << c.what;
        EXPECT_EQ(*start == *whole, c.enough_at > whole->size()) << c.what;
    }

    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(fs::read_text_file_start(dir / "fifo", [](std::string_view) { return true; }).error().message,
        "not a regular file");
    write_file(dir / "huge", "");
    stdfs::resize_file(dir / "huge", fs::max_file_size + 1);
    EXPECT_EQ(fs::read_text_file_start(dir / "huge", [](std::string_view) { return true; }).error().message,
        "file larger than the limit of 16777216 bytes");
}

TEST(FsTest, CreateDirectoriesMakesEveryMissingFolderAndAcceptsAnExistingOne)
{
    TempDir dir;
    ASSERT_TRUE(fs::create_directories(dir / "a/b/c"));
    EXPECT_TRUE(stdfs::is_directory(dir / "a/b/c"));
    EXPECT_TRUE(fs::create_directories(dir / "a/b/c"));
    EXPECT_TRUE(fs::create_directories(dir / "a/b/"));

    write_file(dir / "file", "x");
    auto onto_file = fs::create_directories(dir / "file");
    ASSERT_FALSE(onto_file);
    EXPECT_EQ(onto_file.error().message, "File exists (os error 17)");
    auto under_file = fs::create_directories(dir / "file/sub");
    ASSERT_FALSE(under_file);
    EXPECT_EQ(under_file.error().message, "Not a directory (os error 20)");
}

TEST(FsTest, RemoveTreeRemovesLinksWithoutFollowingThem)
{
    TempDir dir;
    write_file(dir / "outside/keep.txt", "keep");
    write_file(dir / "tree/sub/file.txt", "x");
    stdfs::create_directory_symlink(dir / "outside", dir / "tree/sub/link-to-folder");
    stdfs::create_symlink(dir / "outside/keep.txt", dir / "tree/link-to-file");
    stdfs::create_symlink(dir / "nowhere", dir / "tree/dangling");
    stdfs::create_directory_symlink(dir / "outside", dir / "top-link");

    ASSERT_TRUE(fs::remove_tree(dir / "tree"));
    EXPECT_FALSE(stdfs::exists(stdfs::symlink_status(dir / "tree")));
    ASSERT_TRUE(fs::remove_tree(dir / "top-link"));
    EXPECT_FALSE(stdfs::exists(stdfs::symlink_status(dir / "top-link")));
    EXPECT_EQ(quillforge::testing::read_file(dir / "outside/keep.txt"), "keep");

    auto missing = fs::remove_tree(dir / "tree");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message, "No such file or directory (os error 2)");
}

TEST(FsTest, DirectoryReaderListsRawNamesWithoutDots)
{
    TempDir dir;
    write_file(dir / "a", "");
    write_file(dir / ".hidden", "");
    write_file(dir / "caf\xE9", "");
    auto reader = fs::DirectoryReader::open(dir.path());
    ASSERT_TRUE(reader);
    std::vector<std::string> names;
    while (auto name = reader->next())
        names.push_back(*name);
    std::ranges::sort(names);
    EXPECT_EQ(names, (std::vector<std::string> { ".hidden", "a", "caf\xE9" }));

    auto missing = fs::DirectoryReader::open(dir / "missing");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message, "No such file or directory (os error 2)");
}
