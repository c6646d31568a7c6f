// Any bytes as "settings.json": the reader never crashes, and a root it reads is written back and read again
// unchanged.

#include "library/settings.hpp"

#include <cstdio>
#include <cstdlib>

using namespace quillforge;

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    auto settings = parse_settings_text(std::string_view(reinterpret_cast<char const*>(data), size));
    if (!settings)
        return 0;
    std::string written = compose_settings_text(*settings);
    if (parse_settings_text(written) != settings) {
        std::fprintf(stderr, "settings do not read back:\n%s\n", written.c_str());
        std::abort();
    }
    return 0;
}
