/*
 * Tests apply_test_overrides, which can replace the updater's feed endpoint and public key from
 * environment variables and append extra root certificates read from a file. ScopedEnvironment
 * sets or clears the variables for the span of one test.
 */
#include "shell/updater/test_overrides.hpp"

#include "support/scoped_environment.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

using namespace quillforge;
using namespace quillforge::testing;

namespace {

// The configuration the overrides start from; the pubkey is only compared, never used as a key.
Json const configured { { "endpoints", { "https://downloads.example/updates/latest.json" } }, { "pubkey", "S0VZ" } };

TEST(UpdaterTestOverrides, LeaveTheConfigurationAloneWhenNoneIsSet)
{
    ScopedEnvironment env;
    // nullopt unsets each variable, so a value from the surrounding environment cannot leak into
    // the test.
    for (auto name : { "QF_TEST_UPDATE_FEED_URL", "QF_TEST_UPDATER_PUBKEY", "QF_TEST_UPDATER_EXTRA_ROOTS" })
        env.set(name, std::nullopt);
    Json settings = configured;
    std::string roots = "BUILT-IN";
    updater::apply_test_overrides(settings, roots);
    EXPECT_EQ(settings, configured);
    EXPECT_EQ(roots, "BUILT-IN");
}

TEST(UpdaterTestOverrides, NameTheFeedTheKeyAndAnExtraRootInTestBuilds)
{
#if !QF_UPDATER_TEST_OVERRIDES
    // Only builds with QF_UPDATER_TEST_OVERRIDES honour the variables this test sets.
    GTEST_SKIP() << "built without the updater's test overrides";
#endif
    TempDir dir;
    write_file(dir / "ca.pem", "TEST CA");
    ScopedEnvironment env;
    env.set("QF_TEST_UPDATE_FEED_URL", "https://127.0.0.1:4443/updates/latest.json");
    env.set("QF_TEST_UPDATER_PUBKEY", "VEVTVA==");
    // The roots variable names a file; its text is appended to the roots after a newline.
    env.set("QF_TEST_UPDATER_EXTRA_ROOTS", (dir / "ca.pem").string());
    Json settings = configured;
    std::string roots = "BUILT-IN";
    updater::apply_test_overrides(settings, roots);
    EXPECT_EQ(settings, (Json { { "endpoints", { "https://127.0.0.1:4443/updates/latest.json" } }, { "pubkey", "VEVTVA==" } }));
    // Beside the built-in roots, not in their place: a test feed must not make real hosts untrusted.
    EXPECT_EQ(roots, "BUILT-IN\nTEST CA");
}

}
