#include "base/semver.hpp"

#include <gtest/gtest.h>

using namespace quillforge;

TEST(SemVer, ParsesVersionsWithAnOptionalLeadingV)
{
    auto version = parse_semver("v1.20.3-rc.1+build.007");
    ASSERT_TRUE(version);
    EXPECT_EQ(version->major, 1u);
    EXPECT_EQ(version->minor, 20u);
    EXPECT_EQ(version->patch, 3u);
    EXPECT_EQ(version->pre_release, (std::vector<std::string> { "rc", "1" }));
    EXPECT_EQ(version->build, "build.007");
    EXPECT_EQ(version->to_string(), "1.20.3-rc.1+build.007");
    for (auto text : { "", "1", "1.2", "1.2.3.4", "01.2.3", "1.2.x", "1.2.3-", "1.2.3-01", "1.2.3+", "1.2.3-a..b",
             "vv1.2.3", "V1.2.3", " 1.2.3", "1.2.3 ", "-1.2.3", "1.2.3-a_b", "99999999999999999999.0.0" })
        EXPECT_FALSE(parse_semver(text)) << text;
}

TEST(SemVer, OrdersByPrecedence)
{
    // Each is lower than the next; the chain is the one semver's own text gives, plus the number cases.
    std::vector<std::string> const chain { "0.3.1", "0.3.2-alpha", "0.3.2-alpha.1", "0.3.2-alpha.beta", "0.3.2-beta",
        "0.3.2-beta.2", "0.3.2-beta.11", "0.3.2-rc.1", "0.3.2", "0.3.10", "0.10.0", "1.0.0" };
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        EXPECT_LT(*parse_semver(chain[i]), *parse_semver(chain[i + 1])) << chain[i] << " < " << chain[i + 1];
        EXPECT_GT(*parse_semver(chain[i + 1]), *parse_semver(chain[i])) << chain[i + 1] << " > " << chain[i];
    }
    EXPECT_EQ(*parse_semver("v0.3.2+linux"), *parse_semver("0.3.2"));
}
