// Any bytes as a link: acceptance never crashes, and an accepted link always yields an http or https address.

#include "base/url/url.hpp"
#include "lib/deep_link/import_link.hpp"

#include <cstdio>
#include <cstdlib>

using namespace quillforge;

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view link(reinterpret_cast<char const*>(data), size);
    auto address = import_template_address(link);
    if (!address)
        return 0;
    auto url = parse_url(*address);
    if (!url || (url->scheme() != "http" && url->scheme() != "https")) {
        std::fprintf(stderr, "accepted a link whose address is not http or https: %s\n", address->c_str());
        std::abort();
    }
    return 0;
}
