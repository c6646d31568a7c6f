/*
 * Hashes bytes with libsodium's generic hash into 16 bytes and returns them as lower-case
 * hexadecimal; libsodium is initialised once, on first use, and a failed start ends the process.
 */
#include "base/content_digest.hpp"

#include "base/error.hpp"

#include <array>
#include <sodium.h>

namespace quillforge {

std::string content_digest(std::string_view bytes)
{
    static bool const ready = sodium_init() >= 0;
    if (!ready)
        fatal("libsodium could not be initialised");
    std::array<unsigned char, 16> hash {};
    crypto_generichash(hash.data(), hash.size(), reinterpret_cast<unsigned char const*>(bytes.data()), bytes.size(),
        nullptr, 0);
    // One extra byte for the terminator sodium_bin2hex writes, left out of the returned string.
    std::array<char, hash.size() * 2 + 1> hex {};
    sodium_bin2hex(hex.data(), hex.size(), hash.data(), hash.size());
    return std::string(hex.data(), hash.size() * 2);
}

}
