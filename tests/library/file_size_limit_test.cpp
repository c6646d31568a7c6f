/*
 * Checks that every save path refuses content that would make its file larger than
 * fs::max_file_size, with the reader's message and no change on disk. It also checks that a
 * template exactly at the limit is saved and reads back whole.
 */
#include "base/fs.hpp"
#include "library/instances.hpp"
#include "library/library_files.hpp"
#include "library/root_folder.hpp"
#include "library/templates.hpp"

#include "support/temp_dir.hpp"

#include <algorithm>
#include <gtest/gtest.h>

using namespace quillforge;
using quillforge::testing::read_file;
using quillforge::testing::write_file;
namespace stdfs = std::filesystem;

namespace {

// A save that wrongly succeeds shows as "(written)", so the comparison prints which one let too
// large a file through.
template<typename T>
std::string error_of(Result<T> const& result)
{
    return result ? "(written)" : result.error().message;
}

}

// No save writes a file that the library would not read again: one byte over its limit is refused with the reader's
// own text and changes nothing, while a file exactly at the limit saves and reads back.
TEST(FileSizeLimitTest, NoSaveWritesAFileLargerThanTheLibraryReads)
{
    quillforge::testing::TempDir dir;
    SettingsLocation location = dir / "settings.json";
    auto root = dir / "library";
    ASSERT_TRUE(set_root_folder(location, root.string()));
    std::string const old = "---\nname: \"T\"\n---\n\nold";
    write_file(root / "g/t/template.md", old);
    // The content is the limit minus the header save_template writes for the name "N", so the
    // saved file is exactly fs::max_file_size bytes, as checked after the save below. over is one
    // byte more.
    auto const at_limit = std::string(fs::max_file_size - std::string_view("---\nname: \"N\"\n---\n\n").size(), 'x');
    auto const over = at_limit + "x";
    // Carries the oversized text as its third field, for the two instance saves.
    InstanceFields const variation { "V", "", over, {}, {} };

    // Every save runs while the array is built, before any check, so the listing below sees what
    // all five left.
    std::pair<char const*, std::string> const refusals[] {
        { "save_template", error_of(save_template(location, "g", "t", "N", over, std::nullopt)) },
        { "save_template_if_version",
            error_of(save_template_if_version(location, "g", "t", "N", over, std::nullopt, file_version(old))) },
        { "import_template", error_of(import_template(location, "g", "Big", over, std::nullopt)) },
        { "save_instance", error_of(save_instance(location, "g", "t", "v", variation)) },
        { "create_instance", error_of(create_instance(location, "g", "t", variation)) },
    };
    for (auto const& [what, error] : refusals)
        EXPECT_EQ(error, "file larger than the limit of 16777216 bytes") << what;
    EXPECT_EQ(read_file(root / "g/t/template.md"), old);
    // A recursive listing shows that no new group, template folder, instance file or leftover
    // temporary file was created.
    std::vector<std::string> left;
    for (auto const& entry : stdfs::recursive_directory_iterator(root))
        left.push_back(stdfs::relative(entry.path(), root).string());
    std::ranges::sort(left);
    EXPECT_EQ(left, (std::vector<std::string> { "g", "g/t", "g/t/template.md" }));

    // The same text without its extra byte is accepted and reads back unchanged.
    ASSERT_TRUE(save_template(location, "g", "t", "N", at_limit, std::nullopt));
    EXPECT_EQ(stdfs::file_size(root / "g/t/template.md"), fs::max_file_size);
    auto read = get_template(location, "g", "t");
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->content == at_limit);
}
