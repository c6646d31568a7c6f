/*
 * Formats and parses major.minor.patch versions; parsing is strict and every malformed text is
 * fatal.
 */
#include "shell/app_config.hpp"

#include "base/error.hpp"

#include <charconv>
#include <fmt/format.h>

namespace quillforge {

std::string SemanticVersion::text() const { return fmt::format("{}.{}.{}", major, minor, patch); }

SemanticVersion parse_semantic_version(std::string_view text)
{
    SemanticVersion version;
    unsigned* parts[] = { &version.major, &version.minor, &version.patch };
    char const* at = text.data();
    char const* end = text.data() + text.size();
    for (std::size_t i = 0; i < 3; ++i) {
        if (i > 0) {
            if (at == end || *at != '.')
                fatal(fmt::format("invalid version \"{}\"", text));
            ++at;
        }
        // from_chars takes only digits here, with no sign or space, and fails on overflow.
        // "1.02.3" reads as 1.2.3, while "1.2" fails at the missing dot and "1.2.3-rc" fails at
        // the trailing text.
        auto [next, error] = std::from_chars(at, end, *parts[i]);
        if (error != std::errc {} || next == at)
            fatal(fmt::format("invalid version \"{}\"", text));
        at = next;
    }
    if (at != end)
        fatal(fmt::format("invalid version \"{}\"", text));
    return version;
}

}
