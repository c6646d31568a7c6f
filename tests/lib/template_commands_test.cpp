/*
 * Tests the template commands against a real library folder. Listing and reading answer empty
 * results for what cannot be read. Creating and importing take the first free folder id made from
 * a slug of the name. Saving and renaming rewrite the front matter, and deleting removes the whole
 * folder. Ids or names with dots, separators or control characters are refused with the
 * dangerous-characters text, but reads of such ids simply answer nothing. The last test sends a
 * page message through parse_page_call to check that the deepest accepted default survives a save
 * and a read.
 */
#include "library_commands.hpp"
#include "shell/page_message.hpp"

using namespace quillforge;
using namespace quillforge::testing;
namespace stdfs = std::filesystem;

namespace {

class TemplateCommandsTest : public LibraryCommandsTest {
protected:
    void SetUp() override
    {
        LibraryCommandsTest::SetUp();
        use_root();
    }

    std::string create(std::string_view name, std::string_view group = "g")
    {
        // Braces are doubled for fmt, and json_string quotes the group and name so that any name
        // stays valid JSON.
        return ok("create_template", fmt::format(R"({{"groupId":{},"name":{}}})", json_string(group), json_string(name)));
    }

    std::string import(std::string_view name)
    {
        return ok("import_template", fmt::format(R"({{"groupId":"g","name":{},"content":"Body"}})", json_string(name)));
    }
};

}

TEST_F(TemplateCommandsTest, ReadingAnswersNothingForWhatCannotBeRead)
{
    write_file(root() / "g/t/template.md", template_text("T", "Hello {{ who }}"));
    write_file(root() / "g/bare/template.md", "\n  Just text  \n");
    write_file(root() / "g/latin1/template.md", "---\nname: \"caf\xE9\"\n---\n");
    stdfs::create_directories(root() / "g/empty");
    // This group exists on disk, but its id contains dots, so listing it answers [] just as for a
    // missing group.
    write_file(root() / "a..b/t/template.md", template_text("T"));

    // "bare" has no front matter, so it is listed as "Untitled" with its body trimmed; "latin1" is
    // not UTF-8 and "empty" has no file, so neither is listed.
    EXPECT_EQ(ok("get_templates", R"({"groupId":"g"})"), R"([{"id":"t","name":"T"},{"id":"bare","name":"Untitled"}])");
    EXPECT_EQ(ok("get_template", R"({"groupId":"g","templateId":"t"})"),
        R"({"id":"t","name":"T","content":"Hello {{ who }}"})");
    EXPECT_EQ(ok("get_template", R"({"groupId":"g","templateId":"bare"})"),
        R"({"id":"bare","name":"Untitled","content":"Just text"})");

    for (auto args : { R"({"groupId":"missing"})", R"({"groupId":"a..b"})", R"({"groupId":"x/y"})" })
        EXPECT_EQ(ok("get_templates", args), "[]") << args;
    // Each of these answers null rather than an error: no file in the folder, bytes that are not
    // UTF-8, no folder at all, and an id that climbs out.
    for (auto args : { R"({"groupId":"g","templateId":"empty"})", R"({"groupId":"g","templateId":"latin1"})",
             R"({"groupId":"g","templateId":"missing"})", R"({"groupId":"g","templateId":".."})" })
        EXPECT_EQ(ok("get_template", args), "null") << args;

    // With an empty root path, reads still succeed but with empty results.
    use_root("");
    EXPECT_EQ(ok("get_templates", R"({"groupId":"g"})"), "[]");
    EXPECT_EQ(ok("get_template", R"({"groupId":"g","templateId":"t"})"), "null");
}

TEST_F(TemplateCommandsTest, CreateTemplateNeverReplacesAnExistingFile)
{
    EXPECT_EQ(create("Daily Notes", "new-group"), R"({"id":"daily-notes","name":"Daily Notes","content":""})");
    EXPECT_EQ(read_file(root() / "new-group/daily-notes/template.md"), "---\nname: \"Daily Notes\"\n---\n\n");
    // A name with no letters or digits slugs to nothing, so the id falls back to "new-template".
    EXPECT_EQ(create("???"), R"({"id":"new-template","name":"???","content":""})");

    write_file(root() / "g/mine/template.md", template_text("Mine", "precious"));
    // "mine" is taken, so the next id is "mine-1", and a name with the same slug gets "mine-2";
    // the existing file keeps its contents.
    EXPECT_EQ(create("Mine"), R"({"id":"mine-1","name":"Mine","content":""})");
    EXPECT_EQ(create("mine"), R"({"id":"mine-2","name":"mine","content":""})");
    EXPECT_EQ(read_file(root() / "g/mine/template.md"), template_text("Mine", "precious"));
    stdfs::create_directories(root() / "g/bare-folder");
    EXPECT_EQ(create("Bare Folder"), R"({"id":"bare-folder","name":"Bare Folder","content":""})")
        << "a folder without a template file is taken as it is";

    // The dotted name is refused before any folder is made; an empty group id gets the same text,
    // while a missing groupId key fails argument parsing instead.
    EXPECT_EQ(error("create_template", R"({"groupId":"g","name":"Hmm..."})"), dangerous);
    EXPECT_FALSE(stdfs::exists(root() / "g/hmm..."));
    EXPECT_EQ(error("create_template", R"({"groupId":"","name":"x"})"), dangerous);
    EXPECT_EQ(error("create_template", R"({"name":"x"})"),
        "invalid args `groupId` for command `create_template`: command create_template missing required key groupId");
}

TEST_F(TemplateCommandsTest, SaveTemplateRewritesTheFileInItsFolder)
{
    create("Notes");
    EXPECT_EQ(ok("save_template", R"({"groupId":"g","templateId":"notes","name":"Other Name","content":"Hi"})"), "null");
    EXPECT_EQ(read_file(root() / "g/notes/template.md"), "---\nname: \"Other Name\"\n---\n\nHi");
    EXPECT_EQ(
        ok("save_template", R"({"groupId":"g","templateId":"notes","name":"N","content":"Hi","inputs":null})"), "null");
    EXPECT_EQ(read_file(root() / "g/notes/template.md"), "---\nname: \"N\"\n---\n\nHi");
    EXPECT_EQ(ok("save_template",
                  R"({"groupId":"g","templateId":"notes","name":"N","content":"Hi","inputs":{"who":{"type":"string"}}})"),
        "null");
    EXPECT_EQ(ok("get_template", R"({"groupId":"g","templateId":"notes"})"),
        R"({"id":"notes","name":"N","content":"Hi","inputs":{"who":{"type":"string"}}})");
    EXPECT_EQ(ok("get_templates", R"({"groupId":"g"})"), R"([{"id":"notes","name":"N"}])");

    // Saving into a missing template folder fails with the OS error and creates nothing.
    EXPECT_EQ(error("save_template", R"({"groupId":"g","templateId":"gone","name":"N","content":""})"),
        "No such file or directory (os error 2)");
    EXPECT_FALSE(stdfs::exists(root() / "g/gone"));
    EXPECT_EQ(error("save_template", R"({"groupId":"g","templateId":"a/b","name":"N","content":""})"), dangerous);
    EXPECT_EQ(error("save_template", R"({"groupId":"g","templateId":"notes","name":"N","content":5})"),
        "invalid args `content` for command `save_template`: invalid type: integer `5`, expected a string");
}

TEST_F(TemplateCommandsTest, RenameTemplateMovesTheFolderAndRewritesTheName)
{
    write_file(root() / "g/draft/template.md",
        "---\nname: \"Draft\"\nextra: dropped\ninputs:\n  who:\n    type: string\n---\n\n  Hello  \n");
    write_file(root() / "g/draft/v.md", "variation");
    write_file(root() / "g/other/template.md", template_text("Other"));

    // The rename drops unknown front matter keys such as "extra", keeps the inputs, trims the
    // body, and carries the variation files along with the folder.
    EXPECT_EQ(ok("rename_template", R"({"groupId":"g","templateId":"draft","newName":"Final Copy"})"),
        R"({"id":"final-copy","name":"Final Copy","content":"Hello","inputs":{"who":{"type":"string"}}})");
    EXPECT_FALSE(stdfs::exists(root() / "g/draft"));
    EXPECT_EQ(read_file(root() / "g/final-copy/v.md"), "variation");
    EXPECT_EQ(read_file(root() / "g/final-copy/template.md"),
        "---\nname: \"Final Copy\"\ninputs:\n  who:\n    type: string\n---\n\nHello");

    // A new name with the same slug keeps the id, so only the name in the file changes.
    EXPECT_EQ(ok("rename_template", R"({"groupId":"g","templateId":"final-copy","newName":"FINAL copy"})"),
        R"({"id":"final-copy","name":"FINAL copy","content":"Hello","inputs":{"who":{"type":"string"}}})");

    // Renaming onto an existing template's folder fails with the OS error, and both folders keep
    // their files.
    EXPECT_EQ(error("rename_template", R"({"groupId":"g","templateId":"final-copy","newName":"Other"})"),
        "Directory not empty (os error 39)");
    EXPECT_TRUE(stdfs::exists(root() / "g/final-copy/template.md"));
    EXPECT_EQ(read_file(root() / "g/other/template.md"), template_text("Other"));
    EXPECT_EQ(error("rename_template", R"({"groupId":"g","templateId":"other","newName":"\t"})"), dangerous);

    stdfs::create_directories(root() / "g/no-file");
    // The folder has no template.md, so the move succeeds but reading the file afterwards fails.
    EXPECT_EQ(error("rename_template", R"({"groupId":"g","templateId":"no-file","newName":"Moved"})"),
        "No such file or directory (os error 2)");
    EXPECT_TRUE(stdfs::is_directory(root() / "g/moved")) << "the folder stays under its new id";
}

TEST_F(TemplateCommandsTest, ImportTemplateTakesTheFirstFreeId)
{
    EXPECT_EQ(import("Code Review"), R"({"id":"code-review","name":"Code Review","content":"Body"})");
    EXPECT_EQ(import("Code Review"), R"({"id":"code-review-1","name":"Code Review","content":"Body"})");
    EXPECT_EQ(import("code review"), R"({"id":"code-review-2","name":"code review","content":"Body"})");
    // A name without usable characters falls back to "imported-template", and duplicates get
    // numbered the same way.
    EXPECT_EQ(import("***"), R"({"id":"imported-template","name":"***","content":"Body"})");
    EXPECT_EQ(import("***"), R"({"id":"imported-template-1","name":"***","content":"Body"})");
    // A plain file with the slug's name also counts as taken, so this import gets "plain-file-1".
    write_file(root() / "g/plain-file", "");
    EXPECT_EQ(import("Plain File"), R"({"id":"plain-file-1","name":"Plain File","content":"Body"})");

    // A 100-character name is kept whole in the id, and the second import only appends "-1".
    std::string long_name(100, 'x');
    import(long_name);
    auto second = Json::parse(import(long_name));
    EXPECT_EQ(second["id"], long_name + "-1");

    // Importing into a group that does not exist yet creates it, and the stored inputs read back
    // unchanged.
    EXPECT_EQ(ok("import_template",
                  R"({"groupId":"new","name":"With Inputs","content":"C","inputs":{"n":{"type":"number","default":3}}})"),
        R"({"id":"with-inputs","name":"With Inputs","content":"C","inputs":{"n":{"type":"number","default":3}}})");
    EXPECT_EQ(ok("get_template", R"({"groupId":"new","templateId":"with-inputs"})"),
        R"({"id":"with-inputs","name":"With Inputs","content":"C","inputs":{"n":{"type":"number","default":3}}})");
    EXPECT_EQ(error("import_template", R"({"groupId":"g","name":"Dots...","content":""})"), dangerous);
}

TEST_F(TemplateCommandsTest, DeleteTemplateRemovesTheFolderWithItsVariations)
{
    write_file(root() / "g/t/template.md", template_text("T"));
    write_file(root() / "g/t/v.md", "variation");
    write_file(dir() / "outside/keep.md", "keep");
    // The link inside the folder is deleted along with it, but the file it points at outside the
    // library survives.
    stdfs::create_symlink(dir() / "outside/keep.md", root() / "g/t/link.md");

    EXPECT_EQ(ok("delete_template", R"({"groupId":"g","templateId":"t"})"), "null");
    EXPECT_FALSE(stdfs::exists(root() / "g/t"));
    EXPECT_EQ(read_file(dir() / "outside/keep.md"), "keep");
    // Deleting a template that is already gone answers null; "." is refused; with an empty root,
    // the delete fails with the traversal text rather than answering null.
    EXPECT_EQ(ok("delete_template", R"({"groupId":"g","templateId":"t"})"), "null");
    EXPECT_EQ(error("delete_template", R"({"groupId":"g","templateId":"."})"), dangerous);
    use_root("");
    EXPECT_EQ(error("delete_template", R"({"groupId":"g","templateId":"t"})"), "Invalid path: Path traversal detected");
}

// The page's messages are refused beyond the front matter's depth limit, so a default nested as deep as a message
// may carry is stored and read back whole, never turned into an "Untitled" template without inputs.
TEST_F(TemplateCommandsTest, TheDeepestDefaultAMessageMayCarryReadsBack)
{
    create("T");
    auto message = [](std::size_t default_levels) {
        // Example: default_levels 2 gives "[[1]]", so the default sits inside the message's other
        // nesting levels.
        std::string nested = std::string(default_levels, '[') + "1" + std::string(default_levels, ']');
        return R"({"cmd":"save_template","args":{"groupId":"g","templateId":"t","name":"Deep","content":"",)"
               R"("inputs":{"x":{"type":"string","default":)"
            + nested + "}}}}";
    };
    // One level more than 124 is rejected by the parser, so 124 is the deepest default a page
    // message can deliver.
    EXPECT_FALSE(parse_page_call(message(125)));
    auto call = parse_page_call(message(124));
    ASSERT_TRUE(call);
    EXPECT_EQ(ok(call->command, call->args.dump()), "null");
    auto stored = Json::parse(ok("get_template", R"({"groupId":"g","templateId":"t"})"));
    EXPECT_EQ(stored["name"], "Deep");
    EXPECT_EQ(stored["inputs"], call->args["inputs"]);
}
