/*
 * Checks the commands that show library folders in the system file manager, open a settings page,
 * and report iCloud sync state, on top of the shared LibraryCommandsTest fixture. SetUp replaces
 * both opener hooks of the context with one recorder, so a test sees every requested target in
 * order and can make the opener fail by setting m_opener_error.
 */
#include "library_commands.hpp"

using namespace quillforge;
using namespace quillforge::testing;
namespace stdfs = std::filesystem;

namespace {

// Records what the commands ask the system opener to open, and answers with a chosen failure.
class FolderCommandsTest : public LibraryCommandsTest {
protected:
    void SetUp() override
    {
        LibraryCommandsTest::SetUp();
        // An empty m_opener_error means success; any other text becomes the command's failure text
        // unchanged.
        auto record = [this](std::string const& target) -> Result<void> {
            m_opened.push_back(target);
            if (m_opener_error.empty())
                return {};
            return fail(m_opener_error);
        };
        m_context.open_path = record;
        m_context.open_url = record;
    }

    std::vector<std::string> m_opened;
    std::string m_opener_error;
};

}

TEST_F(FolderCommandsTest, ShowInFileManagerChecksRootThenPathThenAsksTheOpener)
{
    // The root check comes first: without a root even the dangerous id .. gets the no-root
    // refusal, and once a root is set the same id is refused as dangerous. Nothing is opened in
    // either case.
    EXPECT_EQ(error("show_group_in_finder", R"({"groupId":".."})"), no_root);
    use_root();
    EXPECT_EQ(error("show_group_in_finder", R"({"groupId":".."})"), dangerous);
    EXPECT_EQ(error("show_template_in_finder", R"({"groupId":"g","templateId":"a/b"})"), dangerous);
    EXPECT_EQ(error("show_template_in_finder", R"({"groupId":"g"})"),
        "invalid args `templateId` for command `show_template_in_finder`: "
        "command show_template_in_finder missing required key templateId");
    EXPECT_TRUE(m_opened.empty());

    EXPECT_EQ(ok("show_group_in_finder", R"({"groupId":"g"})"), "null");
    m_opener_error = "Operation not supported";
    // The opener is asked even for a template folder that does not exist, and its error is passed
    // back as the answer.
    EXPECT_EQ(error("show_template_in_finder", R"({"groupId":"g","templateId":"missing"})"), m_opener_error);
    EXPECT_EQ(error("open_privacy_settings"), m_opener_error);
    // The third target is the fixed address that open_privacy_settings asks for.
    EXPECT_EQ(m_opened,
        (std::vector<std::string> { root().string() + "/g", root().string() + "/g/missing",
            "x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles" }));
}

TEST_F(FolderCommandsTest, ICloudCommandsExamineTheArgumentOrTheStoredRoot)
{
    // With no root and no argument there is nothing to examine, so every flag is false and the
    // count is zero.
    EXPECT_EQ(ok("check_icloud_status"), R"({"inIcloud":false,"syncing":false,"pendingItems":0})");
    EXPECT_EQ(ok("force_icloud_sync", R"({"folderPath":null})"), "0");
    use_root();
    write_file(root() / "g" / "t" / ".template.md.icloud", "");
    auto other = dir() / "other";
    write_file(other / "a.icloud", "");
    write_file(other / "b.icloud", "");
    // An absent, null or empty folderPath falls back to the stored root, which holds one file
    // ending in .icloud; an explicit path is examined instead and yields two.
    for (auto const* args : { "{}", R"({"folderPath":null})", R"({"folderPath":""})" })
        EXPECT_EQ(ok("check_icloud_status", args), R"({"inIcloud":true,"syncing":true,"pendingItems":1})") << args;
    EXPECT_EQ(ok("check_icloud_status", fmt::format(R"({{"folderPath":{}}})", json_string(other.string()))),
        R"({"inIcloud":true,"syncing":true,"pendingItems":2})");
    EXPECT_EQ(error("check_icloud_status", R"({"folderPath":5})"),
        "invalid args `folderPath` for command `check_icloud_status`: invalid type: integer `5`, expected a string");
}
