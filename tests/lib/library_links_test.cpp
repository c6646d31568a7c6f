/*
 * Checks how saves, renames and free-id picks treat symbolic links inside a library. A link to a
 * file is never written through, and a refused rename moves nothing. Links still count as taken
 * names when a free id is chosen, even when they dangle, and no dangling target is ever created. A
 * group that is a folder link is followed. Every test starts with the root holding template "g/t"
 * and with a file outside the root holding "precious", which must stay unchanged.
 */
#include "library_commands.hpp"

using namespace quillforge;
using namespace quillforge::testing;
namespace stdfs = std::filesystem;

namespace {

// A library synced from elsewhere may carry links; a save must never write outside the library through them.
class LibraryLinksTest : public LibraryCommandsTest {
protected:
    void SetUp() override
    {
        LibraryCommandsTest::SetUp();
        use_root();
        write_file(outside(), "precious");
        write_file(root() / "g/t/template.md", template_text("T"));
    }

    stdfs::path outside() const { return dir() / "elsewhere/precious.txt"; }

    // The command is refused with a text naming the link, and the file the link points at is untouched.
    void expect_refused(std::string const& command, std::string const& args, stdfs::path const& link)
    {
        // The refusal text is the link's full path followed by a fixed sentence, so the exact link
        // that blocked the write is named.
        EXPECT_EQ(error(command, args), link.string() + " is a symbolic link; it is not written through")
            << command;
        EXPECT_TRUE(stdfs::is_symlink(link)) << command;
        EXPECT_EQ(read_file(outside()), "precious") << command;
    }
};

}

TEST_F(LibraryLinksTest, SavesRefuseALinkedFileAndChangeNothing)
{
    auto template_file = root() / "g/linked/template.md";
    stdfs::create_directories(template_file.parent_path());
    stdfs::create_symlink(outside(), template_file);
    auto variation = root() / "g/t/v.md";
    stdfs::create_symlink(outside(), variation);

    expect_refused("save_template", R"({"groupId":"g","templateId":"linked","name":"N","content":"x"})", template_file);
    expect_refused("save_instance",
        R"({"groupId":"g","templateId":"t","instanceId":"v","name":"N","description":"","content":"x","inputs":{},"values":{}})",
        variation);

    // The folder is checked before it moves, so a refused rename leaves the library as it was.
    expect_refused("rename_template", R"({"groupId":"g","templateId":"linked","newName":"Moved"})", template_file);
    EXPECT_FALSE(stdfs::exists(root() / "g/moved"));
}

TEST_F(LibraryLinksTest, FreeIdsPassOverLinksDanglingOrNot)
{
    // Both note.md and note-1.md are taken by links, one of them dangling, so a variation named
    // "Note" must skip to note-2 without creating the missing target.
    stdfs::create_symlink(outside(), root() / "g/t/note.md");
    stdfs::create_symlink(dir() / "elsewhere/not-yet.txt", root() / "g/t/note-1.md");
    auto created = ok("create_instance",
        R"({"groupId":"g","templateId":"t","name":"Note","description":"","content":"x","inputs":{},"values":{}})");
    EXPECT_TRUE(created.starts_with(R"({"id":"note-2",)")) << created;
    EXPECT_FALSE(stdfs::exists(dir() / "elsewhere/not-yet.txt"));

    // A folder whose only entry is a dangling template.md link is taken, so "Draft" gets id
    // "draft-1".
    stdfs::create_directories(root() / "g/draft");
    stdfs::create_symlink(dir() / "elsewhere/not-yet.txt", root() / "g/draft/template.md");
    EXPECT_EQ(ok("create_template", R"({"groupId":"g","name":"Draft"})"),
        R"({"id":"draft-1","name":"Draft","content":""})");
    EXPECT_EQ(read_file(outside()), "precious");
}

TEST_F(LibraryLinksTest, FolderLinksInsideTheLibraryAreStillFollowed)
{
    write_file(dir() / "shared/t/template.md", template_text("Shared"));
    // The group itself is a folder link leading out of the root; the save goes through it and
    // rewrites the shared file.
    stdfs::create_directory_symlink(dir() / "shared", root() / "linked-group");

    EXPECT_EQ(ok("save_template", R"({"groupId":"linked-group","templateId":"t","name":"Saved","content":"x"})"), "null");
    EXPECT_EQ(read_file(dir() / "shared/t/template.md"), template_text("Saved", "x"));
}
