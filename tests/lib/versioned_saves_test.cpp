#include "library_commands.hpp"

#include "support/child_process.hpp"

using namespace quillforge;
using namespace quillforge::testing;
namespace stdfs = std::filesystem;

namespace {

// Both edited kinds of file: a template's "template.md" and a variation file beside it.
struct EditedFile {
    char const* kind;
    char const* read_command;
    char const* read_args;
    char const* save_command;
    char const* save_args; // without the closing brace, so that expectedVersion can follow
    char const* file;
};

EditedFile const edited_files[] {
    { "template", "get_template", R"({"groupId":"g","templateId":"t","withVersion":true})", "save_template",
        R"({"groupId":"g","templateId":"t","name":"Mine","content":"my edits")", "template.md" },
    { "variation", "get_instance", R"({"groupId":"g","templateId":"t","instanceId":"v","withVersion":true})",
        "save_instance",
        R"({"groupId":"g","templateId":"t","instanceId":"v","name":"Mine","description":"","content":"my edits",)"
        R"("inputs":{},"values":{})",
        "v.md" },
};

class VersionedSavesTest : public LibraryCommandsTest {
protected:
    void SetUp() override
    {
        LibraryCommandsTest::SetUp();
        use_root();
        write_files();
    }

    void write_files()
    {
        write_file(folder() / "template.md", template_text("T", "as read"));
        write_file(folder() / "v.md", "---\nname: \"V\"\ncreatedAt: \"2024-01-02T03:04:05.006Z\"\n---\n\nas read");
    }

    stdfs::path folder() const { return root() / "g/t"; }

    std::string version_of(EditedFile const& f) { return Json::parse(ok(f.read_command, f.read_args))["version"]; }

    static std::string save_args(EditedFile const& f, std::string const& expected)
    {
        return std::string(f.save_args) + R"(,"expectedVersion":)" + json_string(expected) + "}";
    }
};

}

TEST_F(VersionedSavesTest, ASaveWritesOnlyOverTheVersionItWasGiven)
{
    // What happens to the file between the editor's read and its save.
    struct Case {
        char const* name;
        void (*meddle)(stdfs::path const& file);
        bool saved;
    };
    Case const cases[] {
        { "unchanged", [](stdfs::path const&) {}, true },
        { "changed on disk", [](stdfs::path const& file) { write_file(file, read_file(file) + " and theirs"); }, false },
        // A sync service that rewrites the same bytes changes nothing that matters.
        { "rewritten with the same bytes", [](stdfs::path const& file) {
              auto bytes = read_file(file);
              stdfs::remove(file);
              write_file(file, bytes);
          }, true },
    };
    for (auto const& f : edited_files) {
        for (auto const& c : cases) {
            write_files();
            auto read = version_of(f);
            auto file = folder() / f.file;
            c.meddle(file);
            auto on_disk = read_file(file);

            auto answer = Json::parse(ok(f.save_command, save_args(f, read)));
            EXPECT_EQ(answer["saved"], c.saved) << f.kind << ": " << c.name;
            // The answer's version is the file's as it now stands, so the next save (or an overwrite) names it.
            EXPECT_EQ(answer["version"], version_of(f)) << f.kind << ": " << c.name;
            if (c.saved) {
                EXPECT_NE(read_file(file).find("my edits"), std::string::npos) << f.kind << ": " << c.name;
            } else {
                EXPECT_EQ(read_file(file), on_disk) << f.kind << ": " << c.name;
                // Overwriting is a save against the version the refusal answered.
                auto again = Json::parse(ok(f.save_command, save_args(f, answer["version"])));
                EXPECT_EQ(again["saved"], true) << f.kind << ": " << c.name;
            }
        }
    }
    // A variation saved over its version keeps the creation time its file gave.
    EXPECT_EQ(Json::parse(ok("get_instance", edited_files[1].read_args))["createdAt"], "2024-01-02T03:04:05.006Z");
}

TEST_F(VersionedSavesTest, AFileThatIsGoneIsReportedAndNotBroughtBack)
{
    for (auto const& f : edited_files) {
        auto read = version_of(f);
        stdfs::remove(folder() / f.file);
        EXPECT_EQ(error(f.read_command, f.read_args), "No such file or directory (os error 2)") << f.kind;
        EXPECT_EQ(error(f.save_command, save_args(f, read)), "No such file or directory (os error 2)") << f.kind;
        EXPECT_FALSE(stdfs::exists(folder() / f.file)) << f.kind;
    }
    // The whole library moved away: nothing is made where it was.
    stdfs::rename(root(), dir() / "moved");
    EXPECT_EQ(error("save_template", save_args(edited_files[0], "0")), "No such file or directory (os error 2)");
    EXPECT_FALSE(stdfs::exists(root()));
}

TEST_F(VersionedSavesTest, WithoutTheNewArgumentsEveryAnswerStaysAsItWas)
{
    EXPECT_EQ(ok("get_template", R"({"groupId":"g","templateId":"t"})"), R"({"id":"t","name":"T","content":"as read"})");
    EXPECT_EQ(ok("get_template", R"({"groupId":"g","templateId":"gone"})"), "null");
    EXPECT_EQ(ok("get_instance", R"({"groupId":"g","templateId":"t","instanceId":"gone"})"), "null");
    EXPECT_FALSE(Json::parse(ok("get_instance", R"({"groupId":"g","templateId":"t","instanceId":"v"})")).contains("version"));
    EXPECT_FALSE(Json::parse(ok("get_instances", R"({"groupId":"g","templateId":"t"})"))[0].contains("version"));

    // A save that names no version writes over whatever is there, and answers null.
    write_file(folder() / "template.md", "changed elsewhere");
    EXPECT_EQ(ok("save_template", R"({"groupId":"g","templateId":"t","name":"N","content":"mine"})"), "null");
    EXPECT_EQ(read_file(folder() / "template.md"), "---\nname: \"N\"\n---\n\nmine");
    EXPECT_EQ(ok("save_instance", std::string(edited_files[1].save_args) + "}"), "null");

    EXPECT_EQ(error("get_template", R"({"groupId":"g","templateId":"t","withVersion":"yes"})"),
        "invalid args `withVersion` for command `get_template`: invalid type: string \"yes\", expected a boolean");
    EXPECT_EQ(error("save_template", R"({"groupId":"g","templateId":"t","name":"N","content":"","expectedVersion":1})"),
        "invalid args `expectedVersion` for command `save_template`: invalid type: integer `1`, expected a string");
}

TEST_F(VersionedSavesTest, EveryAnswerAnEditorBuildsOnCarriesTheVersionOnDisk)
{
    auto listed = Json::parse(ok("get_instances", R"({"groupId":"g","templateId":"t","withVersion":true})"));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["version"], version_of(edited_files[1]));

    auto created = Json::parse(ok("create_instance",
        R"({"groupId":"g","templateId":"t","name":"New","description":"","content":"c","inputs":{},"values":{},)"
        R"("withVersion":true})"));
    EXPECT_EQ(created["version"],
        Json::parse(ok("get_instance", R"({"groupId":"g","templateId":"t","instanceId":"new","withVersion":true})"))["version"]);
    EXPECT_FALSE(Json::parse(ok("create_instance",
                                 R"({"groupId":"g","templateId":"t","name":"Old","description":"","content":"c",)"
                                 R"("inputs":{},"values":{}})"))
                     .contains("version"));
}

TEST_F(VersionedSavesTest, ARenameAnswersTheRewrittenFilesVersionOnlyOverTheVersionItWasGiven)
{
    auto const rename_args = [](std::optional<std::string> const& expected) {
        std::string args = R"({"groupId":"g","templateId":"t","newName":"Moved")";
        if (expected)
            args += R"(,"expectedVersion":)" + json_string(*expected);
        return args + "}";
    };
    auto const moved = [this] { return root() / "g/moved/template.md"; };
    auto const moved_version = [this] {
        return Json::parse(ok("get_template", R"({"groupId":"g","templateId":"moved","withVersion":true})"))["version"];
    };
    struct Case {
        char const* name;
        bool changed_before; // another program writes the file between the editor's read and the rename
        bool expects;        // the rename names the version the editor read
        char const* answer;  // without a version member; the held case's carries one
    };
    Case const cases[] {
        { "held", false, true, nullptr },
        { "changed elsewhere first", true, true, R"({"id":"moved","name":"Moved","content":"as read and theirs"})" },
        // Without the argument the answer is what it always was, byte for byte.
        { "no version named", false, false, R"({"id":"moved","name":"Moved","content":"as read"})" },
    };
    for (auto const& c : cases) {
        stdfs::remove_all(root() / "g");
        write_files();
        auto read = version_of(edited_files[0]);
        if (c.changed_before)
            write_file(folder() / "template.md", template_text("T", "as read and theirs"));

        auto answer = ok("rename_template", rename_args(c.expects ? std::optional(read) : std::nullopt));
        EXPECT_EQ(read_file(moved()), template_text("Moved", c.changed_before ? "as read and theirs" : "as read"))
            << c.name;
        if (c.answer) {
            EXPECT_EQ(answer, c.answer) << c.name;
            continue;
        }
        auto held = Json::parse(answer);
        EXPECT_EQ(held["version"], moved_version()) << c.name;
        EXPECT_EQ(held["content"], "as read") << c.name;
        // The version answered is one a save can name: it writes without asking.
        auto saved = Json::parse(ok("save_template",
            R"({"groupId":"g","templateId":"moved","name":"Moved","content":"mine","expectedVersion":)"
                + held["version"].dump() + "}"));
        EXPECT_EQ(saved["saved"], true) << c.name;
    }

    EXPECT_EQ(error("rename_template", R"({"groupId":"g","templateId":"moved","newName":"Again","expectedVersion":1})"),
        "invalid args `expectedVersion` for command `rename_template`: invalid type: integer `1`, expected a string");
    EXPECT_TRUE(stdfs::exists(moved()));
}

// Two processes of the app holding the same version save at once: exactly one writes, and the other is told of the
// file the first one left. Each round hands both racers their save at the same moment.
TEST_F(VersionedSavesTest, OfTwoProcessesSavingOverOneVersionExactlyOneWrites)
{
    constexpr int rounds = 200;
    for (auto const& f : edited_files) {
        ChildProcess racers[] { ChildProcess({ QF_SAVE_RACER, f.save_command }), ChildProcess({ QF_SAVE_RACER, f.save_command }) };
        ASSERT_TRUE(racers[0].started() && racers[1].started());
        for (int round = 0; round < rounds; ++round) {
            write_files();
            auto expected = version_of(f);
            std::string contents[2];
            for (int r = 0; r < 2; ++r) {
                auto args = Json::parse(save_args(f, expected));
                args["content"] = contents[r] = fmt::format("racer {} in round {}", r, round);
                ASSERT_TRUE(racers[r].write(args.dump() + "\n"));
            }
            Json answers[2];
            for (int r = 0; r < 2; ++r) {
                auto line = racers[r].read_line();
                ASSERT_TRUE(line) << f.kind << " round " << round;
                answers[r] = Json::parse(*line);
            }
            ASSERT_NE(answers[0]["saved"], answers[1]["saved"]) << f.kind << " round " << round << ": "
                                                                << answers[0].dump() << " " << answers[1].dump();
            int winner = answers[0]["saved"] == true ? 0 : 1;
            auto on_disk = read_file(folder() / f.file);
            EXPECT_NE(on_disk.find(contents[winner]), std::string::npos) << f.kind << " round " << round;
            // The loser is answered the winner's file, so that its editor can ask the user.
            EXPECT_EQ(answers[1 - winner]["version"], answers[winner]["version"]) << f.kind << " round " << round;
            EXPECT_EQ(answers[winner]["version"], version_of(f)) << f.kind << " round " << round;
        }
    }
}
