#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillforge {

// A semantic version (major.minor.patch, optional pre-release and build parts) ordered by semver precedence.
struct SemVer {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::vector<std::string> pre_release;
    std::string build;

    std::string to_string() const;
};

// Build metadata takes no part in the order, as semver says.
std::strong_ordering operator<=>(SemVer const& a, SemVer const& b);
inline bool operator==(SemVer const& a, SemVer const& b) { return (a <=> b) == 0; }

// Parses "1.2.3", "1.2.3-rc.1+build.5"; one leading "v" is allowed since release tags often carry it.
std::optional<SemVer> parse_semver(std::string_view text);

}
