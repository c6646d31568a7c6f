/*
 * Tests the settings file that stores the library's root folder. It covers which file texts
 * load_settings accepts, the exact text compose_settings_text and set_root_folder write, what a
 * failed save reports and that the old file survives it, and how select_root_folder treats a
 * chooser that answers, cancels, answers twice or never calls back. The fixture gives each test a
 * fresh temporary home. settings_file names the path the tests expect settings_location to resolve
 * to there.
 */
#include "library/root_folder.hpp"

#include "support/temp_dir.hpp"
#include "support/as_nobody.hpp"

#include <gtest/gtest.h>
#include <thread>

using namespace quillforge;
using quillforge::testing::read_file;
using quillforge::testing::write_file;
namespace stdfs = std::filesystem;

namespace {

class SettingsTest : public quillforge::testing::TempHomeTest {
protected:
    // Written out in full, so the tests check where the file lands and not only that reads and
    // writes agree.
    stdfs::path settings_file() const { return home() / ".local/share/app.quillforge/settings.json"; }
    SettingsLocation location() const { return settings_location(); }
};

}

// Each case rewrites the same file and reloads it, so no case depends on another.
TEST_F(SettingsTest, ReadsEveryAcceptedShapeAndNothingElse)
{
    struct Case {
        std::string text;
        std::optional<std::string> root;
    };
    // Accepted shapes are an object whose rootFolder is a string, with surrounding whitespace and
    // other members allowed, or an array holding one string. An empty string still counts as a
    // root. Duplicate keys, non-string or nested values, trailing text, stray bytes before the
    // object, a bare string, an empty file and a value with an invalid byte all give no root.
    Case const cases[] = {
        { R"({"rootFolder":"/lib"})", "/lib" },
        { " \t\r\n{\n  \"rootFolder\": \"/lib\"\n}\n ", "/lib" },
        { R"({"rootFolder":""})", "" },
        { R"({"other":[1,{"rootFolder":2}],"rootFolder":"/lib","more":null})", "/lib" },
        { R"(["/lib"])", "/lib" },
        { "{}", std::nullopt },
        { R"({"rootFolder":null})", std::nullopt },
        { "[]", std::nullopt },
        { "[null]", std::nullopt },
        // Unreadable files give no root as well.
        { R"({"rootFolder":"/a","rootFolder":"/b"})", std::nullopt },
        { R"({"rootFolder":5})", std::nullopt },
        { R"({"rootFolder":["/lib"]})", std::nullopt },
        { R"(["/a","/b"])", std::nullopt },
        { "[5]", std::nullopt },
        { R"({"rootFolder":"/lib"} x)", std::nullopt },
        { R"({"rootFolder":"/lib"}{})", std::nullopt },
        { "\xEF\xBB\xBF{\"rootFolder\":\"/lib\"}", std::nullopt },
        { R"("/lib")", std::nullopt },
        { "", std::nullopt },
        { "{\"rootFolder\":\"caf\xE9\"}", std::nullopt },
    };
    for (auto const& c : cases) {
        write_file(settings_file(), c.text);
        EXPECT_EQ(load_settings(location()).root_folder, c.root) << c.text;
    }
    // A missing file loads as default settings, not as an error.
    stdfs::remove(settings_file());
    EXPECT_EQ(load_settings(location()).root_folder, std::nullopt);
}

TEST_F(SettingsTest, WritesTheExactText)
{
    // A missing root is written as null, not as an empty string. The text uses a two-space indent
    // and has no final newline.
    EXPECT_EQ(compose_settings_text({}), "{\n  \"rootFolder\": null\n}");
    EXPECT_EQ(compose_settings_text({ "/a \"b\" \\c\t\x01/\xC3\xA9" }),
        "{\n  \"rootFolder\": \"/a \\\"b\\\" \\\\c\\t\\u0001/\xC3\xA9\"\n}");

    // The settings folder does not exist yet, so saving must create its parent folders.
    ASSERT_FALSE(stdfs::exists(settings_file().parent_path()));
    std::string tricky = "/tmp/say \"hi\"\\there";
    ASSERT_TRUE(set_root_folder(location(), tricky));
    EXPECT_EQ(read_file(settings_file()), compose_settings_text({ tricky }));
    EXPECT_EQ(get_root_folder(location()), tricky);

    // Other members of an existing file are dropped, because the whole text is composed anew from
    // the settings alone.
    write_file(settings_file(), R"({"rootFolder":"/old","theme":"dark"})");
    ASSERT_TRUE(set_root_folder(location(), "/new"));
    EXPECT_EQ(read_file(settings_file()), "{\n  \"rootFolder\": \"/new\"\n}");
}

TEST_F(SettingsTest, SavingFailuresAnswerTheSystemTextAndKeepTheOldFile)
{
    // A file standing where a folder is needed makes folder creation fail. The error carries the
    // system message with its error number.
    write_file(dir() / "not-a-folder", "");
    auto blocked = set_root_folder(dir() / "not-a-folder/app.quillforge/settings.json", "/lib");
    ASSERT_FALSE(blocked);
    EXPECT_EQ(blocked.error().message, "Not a directory (os error 20)");

    // A location made with fail carries only an error. Saving passes that message through
    // unchanged, and loading falls back to default Settings.
    auto unresolved = save_settings(fail("Cannot resolve app data dir: unknown path"), {});
    ASSERT_FALSE(unresolved);
    EXPECT_EQ(unresolved.error().message, "Cannot resolve app data dir: unknown path");
    EXPECT_EQ(load_settings(fail("Cannot resolve app data dir: unknown path")), Settings {});

    unsetenv("XDG_DATA_HOME");
    ASSERT_TRUE(set_root_folder(location(), "/old"));
    // Gives others read and traverse rights, but not write rights, on every folder from the
    // settings folder up to the temporary root. The unprivileged user can then reach the file but
    // cannot replace it.
    for (auto folder = settings_file().parent_path(); folder != dir().parent_path(); folder = folder.parent_path())
        stdfs::permissions(folder, stdfs::perms(0755));
    // run_as_nobody answers nothing when privileges cannot be dropped, and the test is then
    // skipped instead of failed.
    auto refused = quillforge::testing::run_as_nobody([&] {
        auto saved = set_root_folder(location(), "/new");
        return saved ? std::string("saved") : saved.error().message;
    });
    if (!refused)
        GTEST_SKIP() << "cannot drop privileges to nobody here";
    EXPECT_EQ(*refused, "Permission denied (os error 13)");
    EXPECT_EQ(get_root_folder(location()), "/old");
}

TEST_F(SettingsTest, SelectRootFolderStoresTheChoiceOrLeavesTheFileAlone)
{
    // The chooser answers from a detached thread, so select_root_folder must wait for an answer
    // that arrives after the chooser has returned.
    auto choosing = [](stdfs::path folder) {
        return [folder](FolderChoice choose) { std::thread([=] { choose(folder); }).detach(); };
    };

    // Cancelling and dropping the callback change nothing, not even a missing file.
    auto cancelled = select_root_folder(location(), [](FolderChoice choose) { choose(std::nullopt); });
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(*cancelled, std::nullopt);
    // A chooser that drops its callback without calling it gives an error rather than a hang.
    // Neither this case nor the cancellation creates the settings file.
    auto dropped = select_root_folder(location(), [](FolderChoice) {});
    ASSERT_FALSE(dropped);
    EXPECT_EQ(dropped.error().message, "receiving on a closed channel");
    EXPECT_FALSE(stdfs::exists(settings_file()));

    auto chosen = select_root_folder(location(), choosing("/home/me/Prompts"));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, "/home/me/Prompts");
    EXPECT_EQ(get_root_folder(location()), "/home/me/Prompts");

    auto answered_twice = select_root_folder(location(), [](FolderChoice choose) {
        choose(stdfs::path("/first"));
        choose(stdfs::path("/second"));
    });
    // Only the first answer is kept, and the second call changes nothing.
    EXPECT_EQ(answered_twice.value(), "/first");

    // A path that is not valid UTF-8 has its bad byte replaced. The replaced path is both answered
    // and stored, so get_root_folder reads it back the same.
    auto not_utf8 = select_root_folder(location(), choosing("/caf\xE9"));
    EXPECT_EQ(not_utf8.value(), "/caf\xEF\xBF\xBD");
    EXPECT_EQ(get_root_folder(location()), "/caf\xEF\xBF\xBD");

    write_file(dir() / "not-a-folder", "");
    // When the choice cannot be saved, the save error is answered instead of the path.
    auto unsaved = select_root_folder(dir() / "not-a-folder/app.quillforge/settings.json", choosing("/elsewhere"));
    ASSERT_FALSE(unsaved);
    EXPECT_EQ(unsaved.error().message, "Not a directory (os error 20)");
}
