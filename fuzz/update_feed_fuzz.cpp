// Any bytes as the update feed a server answers: it is refused or read, never a crash, and a feed that reads
// answers its package or a refusal.

#include "shell/updater/feed.hpp"
#include "shell/updater/target.hpp"

using namespace quillforge;

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    auto feed = updater::parse_feed(std::string_view(reinterpret_cast<char const*>(data), size));
    if (feed)
        (void)updater::feed_package(*feed, updater::current_target);
    return 0;
}
