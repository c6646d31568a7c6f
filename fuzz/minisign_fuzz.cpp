// Any bytes as a minisign signature or public key, as a feed and the configuration carry them: parsing never
// crashes, and a signature that parses is checked without crashing (against a key it was not made with).

#include "shell/updater/minisign.hpp"

#include <cstdlib>

using namespace quillforge;

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<char const*>(data), size);
    (void)updater::parse_minisign_public_key(text);
    auto signature = updater::parse_minisign_signature(text);
    if (!signature)
        return 0;
    updater::MinisignPublicKey key { .key_id = signature->key_id };
    if (updater::verify_minisign(key, *signature, std::span(data, size)))
        std::abort();
    return 0;
}
