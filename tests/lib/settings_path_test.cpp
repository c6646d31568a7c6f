/*
 * Checks where the settings file is placed: under XDG_DATA_HOME when it is an absolute path,
 * otherwise under .local/share in HOME, and in the passwd entry's home folder when HOME is empty.
 */
#include "lib/settings_path.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

using namespace quillforge;
namespace stdfs = std::filesystem;

namespace {

class SettingsTest : public quillforge::testing::TempHomeTest {
protected:
    stdfs::path settings_file() const { return home() / ".local/share/app.quillforge/settings.json"; }
};

}

TEST_F(SettingsTest, FileLocationFollowsTheDataHomeConvention)
{
    EXPECT_EQ(settings_file_path().value(), settings_file());

    setenv("XDG_DATA_HOME", (dir() / "data").c_str(), 1);
    EXPECT_EQ(settings_file_path().value(), dir() / "data/app.quillforge/settings.json");

    // Empty and relative values are both ignored, and the path falls back to HOME.
    for (char const* ignored : { "", "relative/data" }) {
        setenv("XDG_DATA_HOME", ignored, 1);
        EXPECT_EQ(settings_file_path().value(), settings_file()) << ignored;
    }

    unsetenv("XDG_DATA_HOME");
    // With HOME empty and XDG_DATA_HOME unset, the home folder comes from the current user's
    // passwd entry.
    setenv("HOME", "", 1);
    passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(settings_file_path().value(), stdfs::path(user->pw_dir) / ".local/share/app.quillforge/settings.json");
}
