/*
 * Tests read_package_program, which takes a downloaded update archive's bytes and answers the one
 * program file inside. Most archives are built with the real tar tool from a "content" folder in a
 * temporary directory; one is built by hand. Exactly one regular, non-empty file is accepted.
 * Several files, none, a symlink, bytes that are not an archive, a cut-off download, or an entry
 * whose unpacked size disagrees with its header are each refused with a specific message.
 */
#include "shell/updater/package.hpp"

#include "minisign_tool.hpp"
#include "support/temp_dir.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

using namespace quillforge;
using namespace quillforge::updater;
using namespace quillforge::testing;

namespace {

class PackageTest : public ::testing::Test {
protected:
    TempDir dir;

    // Packs the named entries of folder "content" with the real tar tool and reads the result back.
    Result<std::string> read_tar(std::vector<std::string> const& entries, std::string const& compress = "-z")
    {
        // compress picks tar's compression flag; the output is always package.tar.gz, so each call
        // overwrites the previous archive.
        std::vector<std::string> argv { "tar", "-c", compress, "-f", dir / "package.tar.gz", "-C", dir / "content" };
        argv.insert(argv.end(), entries.begin(), entries.end());
        EXPECT_EQ(run_program(argv), 0);
        auto bytes = read_file(dir / "package.tar.gz");
        return read_package_program({ reinterpret_cast<std::uint8_t const*>(bytes.data()), bytes.size() });
    }
};

}

TEST_F(PackageTest, ReadsTheOneFileOfTheArchive)
{
    // 200 KiB of patterned bytes, zeros included, so any truncating or text-mode read would give a
    // different result.
    std::string program(200 * 1024, '\0');
    for (std::size_t i = 0; i < program.size(); ++i)
        program[i] = static_cast<char>(i * 7 % 251);
    write_file(dir / "content/bin/quillforge", program);
    // Packing the "bin" folder shows that directory entries are passed over and only the file
    // inside counts.
    auto read = read_tar({ "bin" });
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(*read, program);
}

TEST_F(PackageTest, RefusesArchivesThatDoNotHoldOneProgram)
{
    write_file(dir / "content/a", "a");
    write_file(dir / "content/b", "b");
    std::filesystem::create_directories(dir / "content/empty");
    // The archive stores the link itself, not the file "a" it points to.
    std::filesystem::create_symlink("a", dir / "content/link");

    auto two = read_tar({ "a", "b" });
    ASSERT_FALSE(two);
    EXPECT_EQ(two.error().message, "the update package holds more than one file");
    auto none = read_tar({ "empty" });
    ASSERT_FALSE(none);
    // A folder alone holds no program.
    EXPECT_EQ(none.error().message, "the update package holds no program");
    auto link = read_tar({ "link" });
    ASSERT_FALSE(link);
    EXPECT_EQ(link.error().message, "the update package holds something other than a file: link");

    std::string not_archive = "plain text, not an archive";
    auto garbage = read_package_program({ reinterpret_cast<std::uint8_t const*>(not_archive.data()), not_archive.size() });
    ASSERT_FALSE(garbage);
    EXPECT_TRUE(garbage.error().message.starts_with("the update package cannot be read: ")) << garbage.error().message;

    // A cut-off download must not pass for a shorter program.
    write_file(dir / "content/big", std::string(100000, 'x') + "end");
    EXPECT_TRUE(read_tar({ "big" }));
    auto bytes = read_file(dir / "package.tar.gz");
    // Halving the compressed archive cuts the stream inside the 100003 bytes of data rather than
    // after them.
    bytes.resize(bytes.size() / 2);
    auto cut = read_package_program({ reinterpret_cast<std::uint8_t const*>(bytes.data()), bytes.size() });
    ASSERT_FALSE(cut);
    EXPECT_TRUE(cut.error().message.starts_with("the update package cannot be read: ")) << cut.error().message;
}

namespace {

// An old GNU sparse entry named "quillforge" whose header gives `real_size` bytes while its map holds none: the
// archive reader unpacks it to nothing.
std::string sparse_archive(std::size_t real_size)
{
    // Builds one 512-byte tar header. put writes a zero-padded octal number one byte narrower than
    // its field; e.g. width 8 with 0755 gives "0000755".
    std::string header(512, '\0');
    auto put = [&](std::size_t at, std::size_t width, std::size_t value) {
        auto text = fmt::format("{:0{}o}", value, width - 1);
        header.replace(at, text.size(), text);
    };
    // Standard header offsets: name 0, mode 100, uid 108, gid 116, size 124, mtime 136, checksum
    // 148, type 156, magic 257. A size of 0 means no data blocks follow.
    header.replace(0, 10, "quillforge");
    put(100, 8, 0755);
    put(108, 8, 0);
    put(116, 8, 0);
    put(124, 12, 0);
    put(136, 12, 0);
    // 'S' is the old GNU sparse type. The sparse map is left zeroed, so it lists no segments,
    // while the real-size field at 483 claims `real_size`.
    header[156] = 'S';
    header.replace(257, 8, std::string("ustar  \0", 8));
    put(483, 12, real_size);
    // tar computes the checksum with its own field set to eight spaces. The sum is then written as
    // six octal digits, and the rest of the field stays spaces.
    header.replace(148, 8, "        ");
    unsigned sum = 0;
    for (unsigned char c : header)
        sum += c;
    put(148, 7, sum);
    // Two zero blocks mark the end of the archive.
    return header + std::string(1024, '\0');
}

}

TEST_F(PackageTest, TheProgramMustBeNonEmptyAndExactlyAsLargeAsItsHeaderSays)
{
    write_file(dir / "content/empty-program", "");
    // A zero-length file is refused even though it is otherwise a valid single file.
    auto empty = read_tar({ "empty-program" });
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().message, "the update package's program is empty");

    // The header claims 1000 bytes but unpacking yields none, so the check reports 0 against 1000.
    auto sparse = sparse_archive(1000);
    auto mismatched = read_package_program({ reinterpret_cast<std::uint8_t const*>(sparse.data()), sparse.size() });
    ASSERT_FALSE(mismatched);
    EXPECT_EQ(mismatched.error().message, "the update package's program unpacks to 0 bytes instead of the 1000 its header gives");
}
