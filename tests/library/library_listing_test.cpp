/*
 * Checks how the library is listed from the root folder stored in the settings under a temporary
 * home. `list_groups` turns each visible subfolder of the root into a group, and
 * `list_group_templates` turns each subfolder holding a readable UTF-8 `template.md` into a
 * template. Both sort by display name without regard to case, and ties keep the system's
 * folder-listing order. Unreadable, hostile or oversized files are left out without stopping the
 * rest. An optional `ReadPool` must give the same result as reading on one thread.
 */
#include "library/library_listing.hpp"
#include "library/root_folder.hpp"

#include "base/fs.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

using namespace quillforge;
using quillforge::testing::write_file;
namespace stdfs = std::filesystem;

namespace {

class LibraryListingTest : public quillforge::testing::TempHomeTest {
protected:
    // Each test starts with the root setting pointing at "library" under the temporary folder.
    // That folder is not created here, so a test that adds nothing has a missing root.
    void SetUp() override
    {
        TempHomeTest::SetUp();
        ASSERT_TRUE(set_root_folder(settings_location(), root().string()));
    }

    stdfs::path root() const { return dir() / "library"; }

    void add_template(stdfs::path const& folder, std::string_view name)
    {
        // Writes a template whose front matter sets only the display name, followed by a short
        // body.
        write_file(folder / "template.md", "---\nname: \"" + std::string(name) + "\"\n---\n\nBody");
    }

    // The order in which the system lists a folder, which ties keep.
    std::vector<std::string> listing_order(stdfs::path const& folder)
    {
        std::vector<std::string> names;
        auto reader = fs::DirectoryReader::open(folder);
        while (auto name = reader->next())
            names.push_back(*name);
        return names;
    }
};

std::vector<std::string> ids_of(auto const& records)
{
    std::vector<std::string> ids;
    for (auto const& r : records)
        ids.push_back(r.id);
    return ids;
}

}

TEST_F(LibraryListingTest, ListsOnlyVisibleFoldersWithReadableTemplates)
{
    auto group = root() / "group";
    add_template(group / "zeta", "Zeta");
    add_template(group / "alpha", "alpha");
    add_template(group / "upper", "Beta");
    add_template(group / "accent", "\xC3\xA9t\xC3\xA9"); // after every ASCII letter in code-point order
    write_file(group / "plain/template.md", "no front matter");
    add_template(group / ".hidden", "Hidden");
    stdfs::create_directories(group / "empty");
    write_file(group / "latin1/template.md", "---\nname: \"caf\xE9\"\n---\n");
    write_file(group / "loose-file.md", "---\nname: \"Loose\"\n---\n");
    stdfs::create_directory(group / "folder-as-file");
    stdfs::create_directory(group / "folder-as-file/template.md");
    add_template(dir() / "elsewhere/linked", "Linked");
    stdfs::create_directory_symlink(dir() / "elsewhere/linked", group / "link");

    auto templates = list_group_templates(group);
    // Sorting is by display name, ignoring case: "alpha", "Beta" (upper), "Linked" (link),
    // "Untitled" (plain), "Zeta", then "été". Left out are ".hidden", "empty" with no template,
    // "latin1" whose bytes are not UTF-8, a loose file, and a `template.md` that is a folder. A
    // symlink to a template folder is listed under the link's name.
    EXPECT_EQ(ids_of(templates),
        (std::vector<std::string> { "alpha", "upper", "link", "plain", "zeta", "accent" }));
    EXPECT_EQ(templates[0].name, "alpha");
    // "plain" has no front matter, so it takes the fallback name "Untitled".
    EXPECT_EQ(templates[3].name, "Untitled");
    // The listing fills in only ids and names, so the content and inputs stay empty.
    EXPECT_FALSE(templates[0].content);
    EXPECT_FALSE(templates[0].inputs);

    // A front matter that cannot be read still lists its template, by the fallback name.
    write_file(root() / "other/unreadable/template.md", "---\nname: [unclosed\n---\nBody");
    auto unreadable = list_group_templates(root() / "other");
    ASSERT_EQ(unreadable.size(), 1u);
    EXPECT_EQ(unreadable[0].name, "Untitled");

    EXPECT_TRUE(list_group_templates(root() / "missing").empty());
}

TEST_F(LibraryListingTest, GroupsAreFoldersAndLinksToFoldersUnderTheRoot)
{
    add_template(root() / "Work/t", "T");
    stdfs::create_directories(root() / "archive");
    stdfs::create_directories(root() / ".trash");
    stdfs::create_directories(root() / "a..b\\c");
    add_template(root() / "caf\xE9/inside", "Inside");
    write_file(root() / "notes.txt", "");
    stdfs::create_directories(dir() / "outside");
    stdfs::create_directory_symlink(dir() / "outside", root() / "linked");
    stdfs::create_symlink(root() / "notes.txt", root() / "file-link");
    stdfs::create_symlink(root() / "nowhere", root() / "dangling");

    auto groups = list_groups(settings_location());
    // The group order is a, archive, caf…, linked, Work, ignoring case. The hidden folder, the
    // plain file, the link to a file and the dangling link are left out. The Latin-1 byte in
    // "caf\xE9" becomes U+FFFD in the id.
    EXPECT_EQ(ids_of(groups), (std::vector<std::string> { "a..b\\c", "archive", "caf\xEF\xBF\xBD", "linked", "Work" }));
    EXPECT_EQ(groups[2].name, groups[2].id);
    // A name that is not UTF-8 still shows what its folder holds.
    EXPECT_EQ(ids_of(groups[2].templates), (std::vector<std::string> { "inside" }));
    EXPECT_EQ(ids_of(groups[4].templates), (std::vector<std::string> { "t" }));
}

TEST_F(LibraryListingTest, TiesKeepTheFolderListingOrder)
{
    for (auto name : { "b1", "b2", "b3", "b4" })
        add_template(root() / "g" / name, name[1] % 2 ? "Same" : "sAME");
    add_template(root() / "g/first", "a");
    stdfs::create_directories(root() / "Dup");
    stdfs::create_directories(root() / "dup");

    std::vector<std::string> ties;
    for (auto const& name : listing_order(root() / "g"))
        if (name.starts_with('b'))
            ties.push_back(name);
    ties.insert(ties.begin(), "first");
    EXPECT_EQ(ids_of(list_group_templates(root() / "g")), ties);

    std::vector<std::string> groups;
    for (auto const& name : listing_order(root()))
        if (name != "g")
            groups.push_back(name);
    groups.push_back("g");
    // "Dup" and "dup" tie ignoring case and keep their listing order, and "g" sorts after both.
    EXPECT_EQ(ids_of(list_groups(settings_location())), groups);
}

TEST_F(LibraryListingTest, NoRootOrAMissingRootListsNothing)
{
    // The stored root does not exist yet, so nothing is listed.
    EXPECT_TRUE(list_groups(settings_location()).empty());
    ASSERT_TRUE(set_root_folder(settings_location(), ""));
    EXPECT_TRUE(list_groups(settings_location()).empty());
    // With the settings file removed, no root is stored at all.
    stdfs::remove(dir() / "home/.local/share/app.quillforge/settings.json");
    EXPECT_TRUE(list_groups(settings_location()).empty());
}

// Files that would block a reader or fill the memory are left out like any unreadable one, and the rest lists.
TEST_F(LibraryListingTest, HostileTemplateFilesAreLeftOut)
{
    auto group = root() / "g";
    add_template(group / "fine", "Fine");
    stdfs::create_directories(group / "fifo");
    ASSERT_EQ(::mkfifo((group / "fifo/template.md").c_str(), 0600), 0);
    stdfs::create_directories(group / "zero");
    stdfs::create_symlink("/dev/zero", group / "zero/template.md");
    // Sparse, so the test writes nothing: one byte over the limit, and exactly at it.
    for (auto [id, size] : { std::pair { "huge", fs::max_file_size + 1 }, std::pair { "limit", fs::max_file_size } }) {
        stdfs::create_directories(group / id);
        write_file(group / id / "template.md", "---\nname: \"At the limit\"\n---\n");
        stdfs::resize_file(group / id / "template.md", size);
    }

    // Text far into the body is still checked, though only the front matter is kept, also where a read cuts it.
    std::string body;
    while (body.size() < 200000)
        body += "a\xE2\x82\xAC";
    write_file(group / "late-byte/template.md", "---\nname: \"Late\"\n---\n" + body + "\xFF");
    write_file(group / "long/template.md", "---\nname: \"Long\"\n---\n" + body);

    auto templates = list_group_templates(group);
    // FIFO, /dev/zero and one byte over the limit are left out, while a file exactly at the limit
    // is kept. The late 0xFF byte excludes "late-byte" even though only the front matter is used.
    // The order comes from the names "At the limit", "Fine" and "Long".
    EXPECT_EQ(ids_of(templates), (std::vector<std::string> { "limit", "fine", "long" }));
    EXPECT_EQ(ids_of(list_groups(settings_location())[0].templates), ids_of(templates));

    auto too_large = fs::read_text_file(group / "huge/template.md");
    ASSERT_FALSE(too_large);
    EXPECT_EQ(too_large.error().message, "file larger than the limit of 16777216 bytes");
    EXPECT_EQ(fs::read_text_file(group / "fifo/template.md").error().message, "not a regular file");
    EXPECT_EQ(fs::read_text_file(group).error().message, "Is a directory (os error 21)");
}

// Read on several threads, a large library lists exactly as it does on one.
TEST_F(LibraryListingTest, ParallelReadingKeepsTheOrder)
{
    for (int g = 0; g < 6; ++g) {
        for (int t = 0; t < 40; ++t) {
            auto folder = root() / ("group-" + std::to_string(g)) / ("t" + std::to_string(t));
            if (t % 7 == 3)
                write_file(folder / "template.md", "\xFF not text");
            else
                add_template(folder, t % 5 == 0 ? "Same" : "Name " + std::to_string(t % 11));
        }
    }
    // Each task is given its own detached thread.
    ReadPool pool { [](std::function<void()> task) { std::thread(std::move(task)).detach(); }, 7 };
    auto one_thread = list_groups(settings_location());
    auto many = list_groups(settings_location(), pool);
    ASSERT_EQ(ids_of(many), ids_of(one_thread));
    for (std::size_t g = 0; g < many.size(); ++g) {
        EXPECT_EQ(ids_of(many[g].templates), ids_of(one_thread[g].templates));
        // Templates t where t % 7 == 3 (3, 10, 17, 24, 31, 38) are not valid UTF-8, so 40 - 6 = 34
        // remain in each group.
        EXPECT_EQ(many[g].templates.size(), 34u);
    }
    EXPECT_EQ(ids_of(list_group_templates(root() / "group-0", pool)), ids_of(one_thread[0].templates));
}
