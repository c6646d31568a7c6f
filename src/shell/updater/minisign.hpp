#pragma once

#include "base/error.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quillforge::updater {

using KeyId = std::array<std::uint8_t, 8>;

struct MinisignPublicKey {
    KeyId key_id {};
    std::array<std::uint8_t, 32> key {};
};

struct MinisignSignature {
    // "ED" signs the BLAKE2b-512 hash of the file; the legacy "Ed" signs the file itself.
    bool prehashed = true;
    KeyId key_id {};
    std::array<std::uint8_t, 64> signature {};
    std::string trusted_comment;
    std::array<std::uint8_t, 64> global_signature {};
};

// Both take the standard base64 encoding of the whole minisign file, as the feed and the configuration carry them.
Result<MinisignPublicKey> parse_minisign_public_key(std::string_view base64_file);
Result<MinisignSignature> parse_minisign_signature(std::string_view base64_file);

// Checks the key id, the signature of `data` and the global signature that binds the trusted comment.
Result<void> verify_minisign(MinisignPublicKey const& key, MinisignSignature const& signature,
    std::span<std::uint8_t const> data);

}
