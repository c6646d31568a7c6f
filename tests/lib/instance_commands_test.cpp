/*
 * Checks the commands for variations, which are markdown files kept beside a template's
 * template.md: listing, reading, creating, saving and deleting. SetUp sets a root and writes the
 * template g/t. The helpers build a variation's file text, create one through create_instance and
 * return its parsed answer, or list the ids get_instances returns, in order. Tests write files
 * directly, then check which files the commands see, the ids and times they assign, and which
 * paths they refuse.
 */
#include "library_commands.hpp"

#include "base/fs.hpp"

#include <algorithm>

using namespace quillforge;
using namespace quillforge::testing;
namespace stdfs = std::filesystem;

namespace {

class InstanceCommandsTest : public LibraryCommandsTest {
protected:
    void SetUp() override
    {
        LibraryCommandsTest::SetUp();
        use_root();
        write_file(folder() / "template.md", template_text("T"));
    }

    stdfs::path folder() const { return root() / "g/t"; }

    // Builds a front matter with a quoted name plus the extra lines in times, then a body; each
    // extra line must end in a newline so the closing --- stays on its own line.
    static std::string variation(std::string_view name, std::string_view times = "")
    {
        return "---\nname: \"" + std::string(name) + "\"\n" + std::string(times) + "---\n\nBody";
    }

    // Inputs and values are always empty here; name and description are JSON-escaped so any text
    // can be passed.
    Json create(std::string_view name, std::string_view description = "")
    {
        return Json::parse(ok("create_instance",
            fmt::format(R"({{"groupId":"g","templateId":"t","name":{},"description":{},"content":"C","inputs":{{}},)"
                        R"("values":{{}}}})",
                json_string(name), json_string(description))));
    }

    // Keeps the answer's order; tests compare it as is unless they sort it first.
    std::vector<std::string> listed_ids()
    {
        std::vector<std::string> ids;
        for (auto const& instance : Json::parse(ok("get_instances", R"({"groupId":"g","templateId":"t"})")))
            ids.push_back(instance["id"]);
        return ids;
    }
};

}

TEST_F(InstanceCommandsTest, ListsMarkdownFilesWithAFrontMatterBesideTheTemplate)
{
    write_file(folder() / "a.md", variation("A"));
    write_file(folder() / "b.md", "no front matter");
    write_file(folder() / "notes.txt", variation("Notes"));
    stdfs::create_directories(folder() / "c.md");
    write_file(folder() / ".d.md", variation("D"));
    write_file(folder() / "Template.md", variation("Capital"));
    write_file(folder() / "latin1.md", "---\nname: \"caf\xE9\"\n---\n");
    write_file(folder() / "notes.md.md", variation("Double"));
    write_file(dir() / "outside.md", variation("Linked"));
    stdfs::create_symlink(dir() / "outside.md", folder() / "linked.md");

    auto ids = listed_ids();
    // Sorted first, because this test is about which files are listed, not their order.
    std::ranges::sort(ids);
    EXPECT_EQ(ids, (std::vector<std::string> { ".d", "Template", "a", "linked", "notes.md" }));

    // A missing template, a group id with a separator, and a template id of .. all list as empty
    // instead of being refused.
    for (auto args : { R"({"groupId":"g","templateId":"missing"})", R"({"groupId":"g/x","templateId":"t"})",
             R"({"groupId":"g","templateId":".."})" })
        EXPECT_EQ(ok("get_instances", args), "[]") << args;
    use_root("");
    EXPECT_EQ(ok("get_instances", R"({"groupId":"g","templateId":"t"})"), "[]");
}

TEST_F(InstanceCommandsTest, ListsNewestFirstAndKeepsTheListingOrderForTies)
{
    // Instances are ordered newest first by updatedAt, falling back to createdAt: eleven's later
    // createdAt is ignored because it has an updatedAt, and created at 11:30 lands between twelve
    // and eleven.
    write_file(folder() / "ten.md", variation("10", "updatedAt: \"2025-01-01T10:00:00.000Z\"\n"));
    write_file(folder() / "twelve.md", variation("12", "updatedAt: \"2025-01-01T12:00:00.000Z\"\n"));
    write_file(folder() / "eleven.md",
        variation("11", "createdAt: \"2025-01-01T13:00:00.000Z\"\nupdatedAt: \"2025-01-01T11:00:00.000Z\"\n"));
    write_file(folder() / "created.md", variation("11:30", "createdAt: \"2025-01-01T11:30:00.000Z\"\n"));
    write_file(folder() / "none-1.md", variation("none"));
    write_file(folder() / "none-2.md", variation("none"));
    write_file(folder() / "unreadable.md", "---\nname: [\n---\nBody");

    std::vector<std::string> untimed;
    // Files with no time, including one whose front matter does not parse, come last in
    // directory-reader order, so the expected tail is read the same way instead of being written
    // out.
    auto reader = fs::DirectoryReader::open(folder());
    while (auto name = reader->next())
        if (name->starts_with("none") || name->starts_with("unreadable"))
            untimed.push_back(name->substr(0, name->size() - 3));
    std::vector<std::string> expected { "twelve", "created", "eleven", "ten" };
    expected.insert(expected.end(), untimed.begin(), untimed.end());
    EXPECT_EQ(listed_ids(), expected);
}

TEST_F(InstanceCommandsTest, CreateInstancePicksAFreeIdAndStampsBothTimes)
{
    // Clashing ids get -1, -2 and so on, and names that differ only in case clash. The name
    // Template becomes template-instance, so it never takes the template's own file. A name of
    // only spaces becomes a single dash, and an empty name becomes new-instance.
    EXPECT_EQ(create("My Notes")["id"], "my-notes");
    EXPECT_EQ(create("My Notes")["id"], "my-notes-1");
    EXPECT_EQ(create("my notes")["id"], "my-notes-2");
    EXPECT_EQ(create("Template")["id"], "template-instance");
    EXPECT_EQ(create("   ")["id"], "-");
    EXPECT_EQ(create("")["id"], "new-instance");
    EXPECT_EQ(read_file(folder() / "template.md"), template_text("T"));

    auto plain = create("Plain");
    // An empty description is left out of both the answer and the file. Both times are equal on
    // creation and are 24 characters long.
    EXPECT_FALSE(plain.contains("description"));
    EXPECT_EQ(plain["createdAt"], plain["updatedAt"]);
    EXPECT_EQ(plain["createdAt"].get<std::string>().size(), 24u);
    // get_instance answers exactly what create_instance answered.
    EXPECT_EQ(ok("get_instance", R"({"groupId":"g","templateId":"t","instanceId":"plain"})"), plain.dump());
    EXPECT_EQ(read_file(folder() / "plain.md").find("description"), std::string::npos);

    // values may hold keys with no matching input, and arrays; they are stored and read back
    // unchanged.
    auto described = Json::parse(ok("create_instance",
        R"({"groupId":"g","templateId":"t","name":"D","description":"For Bob","content":"Hi {{who}}",)"
        R"("inputs":{"who":{"type":"string"}},"values":{"who":"Bob","n":[1,2]}})"));
    EXPECT_EQ(described["description"], "For Bob");
    EXPECT_EQ(ok("get_instance", R"({"groupId":"g","templateId":"t","instanceId":"d"})"), described.dump());

    EXPECT_EQ(error("create_instance",
                  R"({"groupId":"g","templateId":"t","name":"Wait...","description":"","content":"","inputs":{},"values":{}})"),
        dangerous);
    // A template folder that does not exist makes creation fail with the system error rather than
    // creating the folder.
    EXPECT_EQ(error("create_instance",
                  R"({"groupId":"g","templateId":"gone","name":"X","description":"","content":"","inputs":{},"values":{}})"),
        "No such file or directory (os error 2)");
    EXPECT_EQ(error("create_instance", R"({"groupId":"g","templateId":"t","description":"","content":""})"),
        "invalid args `name` for command `create_instance`: command create_instance missing required key name");
}

TEST_F(InstanceCommandsTest, SaveInstanceKeepsTheCreationTime)
{
    auto created = create("Keep");
    std::string saved_args = R"({"groupId":"g","templateId":"t","instanceId":"keep","name":"Renamed","description":"",)"
                             R"("content":"New","inputs":{},"values":{"a":true}})";
    // Saving keeps the id and createdAt from the file, replaces the other fields, and sets an
    // updatedAt no earlier than before.
    EXPECT_EQ(ok("save_instance", saved_args), "null");
    auto saved = Json::parse(ok("get_instance", R"({"groupId":"g","templateId":"t","instanceId":"keep"})"));
    EXPECT_EQ(saved["id"], "keep");
    EXPECT_EQ(saved["name"], "Renamed");
    EXPECT_EQ(saved["createdAt"], created["createdAt"]);
    EXPECT_GE(saved["updatedAt"].get<std::string>(), created["updatedAt"].get<std::string>());
    EXPECT_EQ(saved["values"], Json::parse(R"({"a":true})"));

    // Without a readable creation time the file gets one from this save.
    write_file(folder() / "broken.md", "---\nname: [\n---\nBody");
    // broken has a front matter that does not parse and fresh does not exist yet; in both cases
    // the save writes a new file whose creation time is no later than its update time.
    for (auto id : { "broken", "fresh" }) {
        EXPECT_EQ(ok("save_instance",
                      fmt::format(R"({{"groupId":"g","templateId":"t","instanceId":"{}","name":"N","description":"d",)"
                                  R"("content":"","inputs":{{}},"values":{{}}}})",
                          id)),
            "null");
        auto read = Json::parse(ok("get_instance", fmt::format(R"({{"groupId":"g","templateId":"t","instanceId":"{}"}})", id)));
        EXPECT_EQ(read["name"], "N") << id;
        EXPECT_LE(read["createdAt"].get<std::string>(), read["updatedAt"].get<std::string>()) << id;
    }

    EXPECT_EQ(error("save_instance",
                  R"({"groupId":"g/h","templateId":"t","instanceId":"x","name":"","description":"","content":"","inputs":{},"values":{}})"),
        dangerous);
    // Only the prefix naming the refused argument is checked.
    EXPECT_EQ(error("save_instance",
                  R"({"groupId":"g","templateId":"t","instanceId":"x","name":"","description":"","content":"","inputs":null,"values":{}})")
                  .starts_with("invalid args `inputs` for command `save_instance`: "),
        true);
}

TEST_F(InstanceCommandsTest, DeleteInstanceNeedsAnExistingFile)
{
    create("Gone");
    EXPECT_EQ(ok("delete_instance", R"({"groupId":"g","templateId":"t","instanceId":"gone"})"), "null");
    EXPECT_FALSE(stdfs::exists(folder() / "gone.md"));
    // A second delete fails with the system error, while reading the deleted id answers null
    // rather than failing.
    EXPECT_EQ(error("delete_instance", R"({"groupId":"g","templateId":"t","instanceId":"gone"})"),
        "No such file or directory (os error 2)");
    EXPECT_EQ(ok("get_instance", R"({"groupId":"g","templateId":"t","instanceId":"gone"})"), "null");
    EXPECT_EQ(error("delete_instance", R"({"groupId":"g","templateId":"t","instanceId":"../t"})"), dangerous);
    use_root("");
    // With an empty root, delete_instance reports path traversal instead of the no-root refusal.
    EXPECT_EQ(error("delete_instance", R"({"groupId":"g","templateId":"t","instanceId":"x"})"),
        "Invalid path: Path traversal detected");
}

// The template's own file is no variation: no variation command reaches it, and it stays as it was.
TEST_F(InstanceCommandsTest, TheIdTemplateNeverReachesTheTemplatesFile)
{
    auto const refusal = R"("Invalid path: the variation id \"template\" names the template's own file")";
    auto const save = R"({"groupId":"g","templateId":"t","instanceId":"template","name":"V","description":"",)"
                      R"("content":"C","inputs":{},"values":{}})";
    auto const delete_args = R"({"groupId":"g","templateId":"t","instanceId":"template"})";
    // Passing the raw error text through json_string lets the expected text be written with
    // escaped quotes.
    EXPECT_EQ(json_string(error("save_instance", save)), refusal);
    EXPECT_EQ(json_string(error("delete_instance", delete_args)), refusal);
    // Reading the id template answers null instead of the template file's content.
    EXPECT_EQ(ok("get_instance", delete_args), "null");
    EXPECT_EQ(read_file(folder() / "template.md"), template_text("T"));
    // Ids that only look like it are variations as before.
    for (auto id : { "Template", "template-instance", "template.md" }) {
        auto args = fmt::format(R"({{"groupId":"g","templateId":"t","instanceId":{}}})", json_string(id));
        // Reuses the get arguments by cutting their closing brace and appending the save fields.
        EXPECT_EQ(ok("save_instance", args.substr(0, args.size() - 1) + R"(,"name":"V","description":"","content":"C",)"
                                          R"("inputs":{},"values":{}})"),
            "null")
            << id;
        EXPECT_EQ(Json::parse(ok("get_instance", args))["id"], id);
    }
    EXPECT_EQ(read_file(folder() / "template.md"), template_text("T"));
}
