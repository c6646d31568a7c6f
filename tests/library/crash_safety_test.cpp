#include "library/instances.hpp"
#include "library/root_folder.hpp"
#include "library/templates.hpp"

#include "helpers/versioned_text.hpp"
#include "support/child_process.hpp"
#include "support/temp_dir.hpp"

#include <csignal>
#include <cstdlib>
#include <memory>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace quillforge;
using quillforge::testing::read_file;
using quillforge::testing::versioned_template_text;
namespace stdfs = std::filesystem;

namespace {

class CrashSafetyTest : public quillforge::testing::TempHomeTest {
protected:
    // On a disk each fsync takes tens of milliseconds and the kills would land almost only inside it; in memory
    // they spread over the whole replace (write, rename, the next write), which is what is under test.
    stdfs::path library_base()
    {
        std::string pattern = "/dev/shm/qf-crash-XXXXXX";
        if (!stdfs::is_directory("/dev/shm") || !::mkdtemp(pattern.data()))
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

// Starts the replacing program and waits until its first version is in place.
std::unique_ptr<quillforge::testing::ChildProcess> start_writer(stdfs::path const& file, unsigned first_version)
{
    auto writer = std::make_unique<quillforge::testing::ChildProcess>(
        std::vector<std::string> { QF_REPLACE_FOREVER, file.string(), std::to_string(first_version) });
    EXPECT_TRUE(writer->read_line());
    return writer;
}

}

TEST_F(CrashSafetyTest, AKilledWriterLeavesOneWholeVersion)
{
    auto location = settings_location();
    auto root = library_base() / "library";
    auto file = root / "g/t/template.md";
    stdfs::create_directories(file.parent_path());
    ASSERT_TRUE(set_root_folder(location, root.string()));

    std::mt19937 random(12345);
    // A write takes well under a millisecond here, so the kills land after anything from none to many writes.
    std::uniform_int_distribution<useconds_t> delay_us(0, 2000);
    constexpr unsigned kills = 200;
    unsigned rounds_with_later_versions = 0;
    for (unsigned round = 0; round < kills; ++round) {
        unsigned first_version = round * 100000 + 1;
        auto writer = start_writer(file, first_version);
        ::usleep(delay_us(random));
        int status = writer->kill_and_wait(SIGKILL);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer must not stop by itself";

        auto text = read_file(file);
        auto name_end = text.find("\"\n");
        ASSERT_NE(name_end, std::string::npos) << "round " << round << ": a cut file";
        auto version = static_cast<unsigned>(std::stoul(text.substr(quillforge::testing::version_offset)));
        ASSERT_EQ(text, versioned_template_text(version)) << "round " << round << ": a mix of versions";
        rounds_with_later_versions += version != first_version;
    }
    EXPECT_GT(rounds_with_later_versions, 0u) << "no kill landed after the first write";

    // What the killed writers left behind is hidden from every listing, and the next save of the file removes it.
    auto templates = get_templates(location, "g");
    ASSERT_EQ(templates.size(), 1u);
    EXPECT_EQ(templates[0].id, "t");
    EXPECT_TRUE(get_instances(location, "g", "t").empty());
    ASSERT_TRUE(save_template(location, "g", "t", "Last", "", std::nullopt));
    std::vector<std::string> left;
    for (auto const& entry : stdfs::directory_iterator(file.parent_path()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string> { "template.md" });
}
