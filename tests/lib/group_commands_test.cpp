/*
 * Checks the group commands, which list, create, delete and rename the top-level folders under the
 * library root, through the shared LibraryCommandsTest fixture, whose ok and error helpers return
 * a command's answer text. Reading without a root answers empty while changes are refused. Group
 * names are turned into folder ids, dangerous ids are refused, and filesystem failures come back
 * as the system's error text with its number.
 */
#include "library_commands.hpp"

using namespace quillforge;
using namespace quillforge::testing;
namespace stdfs = std::filesystem;

namespace {

class GroupCommandsTest : public LibraryCommandsTest {};

}

TEST_F(GroupCommandsTest, WithoutARootReadingGivesNothingAndChangingIsRefused)
{
    // Reading needs no root: with none set, listing answers an empty array instead of failing.
    EXPECT_EQ(ok("get_groups"), "[]");
    EXPECT_EQ(error("create_group", R"({"name":"A"})"), no_root);
    EXPECT_EQ(error("delete_group", R"({"groupId":"a"})"), no_root);
    EXPECT_EQ(error("rename_group", R"({"groupId":"a","newName":"b"})"), no_root);
    use_root();
    // A root that is set but not yet on disk also lists as empty.
    EXPECT_EQ(ok("get_groups"), "[]") << "the root folder does not exist yet";
}

// The window stays responsive while a large library is read: the three listings answer from the runtime, and read
// on its helpers with the same answers.
TEST_F(GroupCommandsTest, ListingsRunOnTheRuntime)
{
    use_root();
    for (auto id : { "b", "a", "c" })
        write_file(root() / "g" / id / "template.md", template_text(std::string("T ") + id));
    write_file(root() / "g/a/v.md", "---\nname: \"V\"\n---\n");
    // With several read helpers the listings may read in parallel, yet templates still come back
    // ordered a, b, c although they were written b, a, c.
    m_context.read_helpers = 3;
    std::pair<char const*, char const*> const listings[] = {
        { "get_groups", R"([{"id":"g","name":"g","templates":[{"id":"a","name":"T a"},{"id":"b","name":"T b"},{"id":"c","name":"T c"}]}])" },
        { "get_templates", R"([{"id":"a","name":"T a"},{"id":"b","name":"T b"},{"id":"c","name":"T c"}])" },
        { "get_instances", R"([{"id":"v","name":"V","content":"","inputs":{},"values":{}}])" },
    };
    // All three listings get the same arguments and ignore the keys they do not take; each must
    // raise the spawned count, showing it answered from the runtime.
    for (auto [command, answer] : listings) {
        auto before = spawned();
        EXPECT_EQ(ok(command, R"({"groupId":"g","templateId":"a"})"), answer) << command;
        EXPECT_GT(spawned(), before) << command;
    }
}

TEST_F(GroupCommandsTest, CreateGroup)
{
    use_root();
    struct Case {
        char const* name;
        char const* answer;
    };
    // Names are lowercased and spaces become dashes. A name with no usable characters becomes
    // new-group, and asking for it a second time returns the same group rather than a numbered
    // one. A leading dot is kept.
    Case const cases[] = {
        { "My Group", R"({"id":"my-group","name":"my-group","templates":[]})" },
        { "???", R"({"id":"new-group","name":"new-group","templates":[]})" },
        { "???", R"({"id":"new-group","name":"new-group","templates":[]})" },
        { ".Hidden", R"({"id":".hidden","name":".hidden","templates":[]})" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(ok("create_group", json_string(c.name).insert(0, "{\"name\":") + "}"), c.answer) << c.name;
    EXPECT_TRUE(stdfs::is_directory(root() / "my-group")) << "the root is created on the way";
    // The .hidden group exists but is not listed, and new-group appears only once.
    EXPECT_EQ(ok("get_groups"),
        R"([{"id":"my-group","name":"my-group","templates":[]},{"id":"new-group","name":"new-group","templates":[]}])");

    write_file(root() / "my-group/t/template.md", template_text("T"));
    // Creating over an existing id succeeds and leaves its contents in place, though the answer
    // lists no templates even while t exists.
    EXPECT_EQ(ok("create_group", R"({"name":"MY GROUP"})"), R"({"id":"my-group","name":"my-group","templates":[]})");
    EXPECT_TRUE(stdfs::exists(root() / "my-group/t/template.md"));

    // A name ending in dots, and a name that is only dots, are refused as dangerous.
    for (auto name : { R"("Wait...")", R"(".")", R"("..")" })
        EXPECT_EQ(error("create_group", std::string(R"({"name":)") + name + "}"), dangerous) << name;
    write_file(root() / "taken", "");
    // A plain file at the target name makes creation fail with the operating system's error text.
    EXPECT_EQ(error("create_group", R"({"name":"taken"})"), "File exists (os error 17)");
    EXPECT_EQ(error("create_group", "{}"),
        "invalid args `name` for command `create_group`: command create_group missing required key name");
}

TEST_F(GroupCommandsTest, DeleteGroupRemovesEverythingButWhatLinksPointTo)
{
    use_root();
    write_file(root() / "g/t/template.md", template_text("T"));
    write_file(root() / "g/t/v.md", "variation");
    write_file(dir() / "outside/keep.md", "keep");
    // One symlink sits inside the group and one group is itself a symlink; deleting removes the
    // links but never the folder they point to.
    stdfs::create_directory_symlink(dir() / "outside", root() / "g/t/link");
    stdfs::create_directory_symlink(dir() / "outside", root() / "linked-group");

    EXPECT_EQ(ok("delete_group", R"({"groupId":"g"})"), "null");
    EXPECT_FALSE(stdfs::exists(root() / "g"));
    EXPECT_EQ(ok("delete_group", R"({"groupId":"linked-group"})"), "null");
    EXPECT_FALSE(stdfs::exists(stdfs::symlink_status(root() / "linked-group")));
    EXPECT_EQ(read_file(dir() / "outside/keep.md"), "keep");

    // Deleting a missing group is not an error, but ids holding a separator or .. are refused.
    EXPECT_EQ(ok("delete_group", R"({"groupId":"missing"})"), "null");
    EXPECT_EQ(error("delete_group", R"({"groupId":"a/b"})"), dangerous);
    EXPECT_EQ(error("delete_group", R"({"groupId":".."})"), dangerous);
}

TEST_F(GroupCommandsTest, RenameGroup)
{
    use_root();
    write_file(root() / "work/t/template.md", template_text("T"));
    write_file(root() / "full/u/template.md", template_text("U"));
    stdfs::create_directories(root() / "empty");

    // A new name that yields the same id answers the group unchanged; a new id moves the folder
    // with its templates.
    EXPECT_EQ(ok("rename_group", R"({"groupId":"work","newName":"Work"})"),
        R"({"id":"work","name":"work","templates":[{"id":"t","name":"T"}]})");
    EXPECT_EQ(ok("rename_group", R"({"groupId":"work","newName":"Day Job"})"),
        R"({"id":"day-job","name":"day-job","templates":[{"id":"t","name":"T"}]})");
    EXPECT_FALSE(stdfs::exists(root() / "work"));
    // An empty folder at the target id is replaced, whereas a non-empty one makes the rename fail
    // with both folders left intact.
    EXPECT_EQ(ok("rename_group", R"({"groupId":"day-job","newName":"empty"})"),
        R"({"id":"empty","name":"empty","templates":[{"id":"t","name":"T"}]})")
        << "an empty folder is replaced";

    EXPECT_EQ(error("rename_group", R"({"groupId":"empty","newName":"full"})"), "Directory not empty (os error 39)");
    EXPECT_TRUE(stdfs::exists(root() / "empty/t/template.md"));
    EXPECT_TRUE(stdfs::exists(root() / "full/u/template.md"));
    EXPECT_EQ(error("rename_group", R"({"groupId":"missing","newName":"x"})"), "No such file or directory (os error 2)");
    // Unlike create_group, rename refuses a name with no usable characters instead of falling back
    // to a default id.
    EXPECT_EQ(error("rename_group", R"({"groupId":"full","newName":"???"})"), dangerous);
    // A backslash in the id is refused just like a slash.
    EXPECT_EQ(error("rename_group", R"({"groupId":"a\\b","newName":"x"})"), dangerous);
    EXPECT_EQ(error("rename_group", R"({"groupId":"full"})"),
        "invalid args `newName` for command `rename_group`: command rename_group missing required key newName");
}
