#include "library/frontmatter_writer.hpp"
#include "library/instances.hpp"
#include "library/root_folder.hpp"
#include "library/settings_path.hpp"
#include "library/templates.hpp"

#include "support/temp_dir.hpp"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using namespace quillforge;
using quillforge::testing::read_file;
namespace stdfs = std::filesystem;

namespace {

class CrashSafetyTest : public quillforge::testing::TempHomeTest {
protected:
    // On a disk each fsync takes tens of milliseconds, and the kills would then land almost only inside it; in
    // memory they spread over the whole save (write, rename, next save), which is what is under test.
    stdfs::path library_base()
    {
        if (!stdfs::is_directory("/dev/shm"))
            return dir();
        std::string pattern = "/dev/shm/qf-crash-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            return dir();
        m_memory_dir = pattern;
        return m_memory_dir;
    }

    void TearDown() override
    {
        if (!m_memory_dir.empty())
            stdfs::remove_all(m_memory_dir);
        TempHomeTest::TearDown();
    }

    stdfs::path m_memory_dir;
};

// Big enough that a kill often lands while the text is being written.
std::string content_of(unsigned version) { return std::string(32 * 1024, static_cast<char>('a' + version % 26)); }

std::string text_of(unsigned version)
{
    return compose_template_markdown("Version " + std::to_string(version), content_of(version), std::nullopt);
}

// Signals `ready` after its first save: a freshly forked process is slow until it has touched its memory once.
[[noreturn]] void save_forever(SettingsLocation const& location, unsigned first_version, int ready)
{
    for (unsigned version = first_version;; ++version) {
        (void)save_template(location, "g", "t", "Version " + std::to_string(version), content_of(version), std::nullopt);
        if (version == first_version) {
            char byte = 1;
            (void)::write(ready, &byte, 1);
        }
    }
}

}

TEST_F(CrashSafetyTest, AKilledSaveLeavesOneWholeVersion)
{
    auto location = settings_file_path();
    auto root = library_base() / "library";
    auto folder = root / "g/t";
    stdfs::create_directories(folder);
    ASSERT_TRUE(set_root_folder(location, root.string()));
    // Kills spread over about two saves, however fast this machine saves right now.
    auto started = std::chrono::steady_clock::now();
    for (unsigned version = 0; version < 4; ++version)
        ASSERT_TRUE(save_template(location, "g", "t", "Version 0", content_of(0), std::nullopt));
    auto save_us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started) / 4;

    std::mt19937 random(12345);
    std::uniform_int_distribution<long> delay_us(0, 2 * save_us.count());
    constexpr int kills = 200;
    std::set<unsigned> seen;
    for (int round = 0; round < kills; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            save_forever(location, static_cast<unsigned>(round) * 1000 + 1, ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        ::usleep(static_cast<useconds_t>(delay_us(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child must not stop by itself";

        auto text = read_file(folder / "template.md");
        auto name_end = text.find("\"\n");
        ASSERT_NE(name_end, std::string::npos) << "round " << round;
        auto version = static_cast<unsigned>(std::stoul(text.substr(19, name_end - 19)));
        ASSERT_EQ(text, text_of(version)) << "round " << round << ": a mix of versions";
        seen.insert(version);
    }
    EXPECT_GT(seen.size(), kills / 10u) << "the kills should land at many different moments";

    // What the killed saves left behind is hidden from every listing.
    auto templates = get_templates(location, "g");
    ASSERT_EQ(templates.size(), 1u);
    EXPECT_EQ(templates[0].id, "t");
    EXPECT_TRUE(get_instances(location, "g", "t").empty());
}
