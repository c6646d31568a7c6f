#pragma once

#include <string>

namespace quillforge::testing {

// A "template.md" whose name line tells its version; big enough that a kill often lands while it is written.
inline std::string versioned_template_text(unsigned version)
{
    return "---\nname: \"Version " + std::to_string(version) + "\"\n---\n\n"
        + std::string(32 * 1024, static_cast<char>('a' + version % 26));
}

inline constexpr std::size_t version_offset = 19; // after "---\nname: \"Version "

}
