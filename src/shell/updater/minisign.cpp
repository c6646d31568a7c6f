/*
 * Reads minisign public key and signature files and checks an update package against them with
 * libsodium's Ed25519. Each file arrives as base64 of the whole file; decoded, it starts with an
 * untrusted comment line, followed by base64 key or signature lines. verify_minisign takes both
 * parsed values and first compares key ids. It then checks the package signature over the data, or
 * over its BLAKE2b hash, and finally checks the global signature over the signature plus the
 * trusted comment.
 */
#include "shell/updater/minisign.hpp"

#include "base/ascii.hpp"

#include <algorithm>
#include <optional>
#include <sodium.h>
#include <vector>

namespace quillforge::updater {

namespace {

constexpr std::string_view untrusted_prefix = "untrusted comment: ";
constexpr std::string_view trusted_prefix = "trusted comment: ";

void init_sodium()
{
    // The function-local static runs sodium_init once per process, and every later call only
    // checks the stored outcome.
    static bool const ready = sodium_init() >= 0;
    if (!ready)
        fatal("libsodium could not be initialised");
}

std::optional<std::string> decode_base64(std::string_view text)
{
    init_sodium();
    // Every 4 characters decode to at most 3 bytes, and 3 spare bytes cover an unpadded tail; 88
    // characters give a 69-byte buffer, trimmed to the decoded length.
    std::string bytes(text.size() / 4 * 3 + 3, '\0');
    std::size_t length = 0;
    char const* end = nullptr;
    int status = sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
        text.size(), nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL);
    // Requiring the decoder to reach the text's end rejects trailing characters instead of
    // accepting a valid prefix.
    if (status != 0 || end != text.data() + text.size())
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

// The file's lines without their line ends; a file written on Windows carries "\r\n".
std::vector<std::string_view> split_lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        auto end = text.find('\n');
        auto line = text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(line);
        // Without a final newline the remainder is the last line, and a trailing newline adds no
        // empty line.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

template<std::size_t N>
void copy_bytes(std::array<std::uint8_t, N>& out, std::string_view bytes)
{
    // Needs at least N bytes; each caller here slices an exact size after checking the decoded
    // length.
    std::copy_n(bytes.begin(), N, out.begin());
}

std::span<std::uint8_t const> as_bytes(std::string_view text)
{
    return { reinterpret_cast<std::uint8_t const*>(text.data()), text.size() };
}

}

Result<MinisignPublicKey> parse_minisign_public_key(std::string_view base64_file)
{
    auto invalid = [](std::string_view reason) {
        return fail("the configured update public key is not valid: " + std::string(reason));
    };
    auto file = decode_base64(trim_ascii_space(base64_file));
    if (!file)
        return invalid("it is not base64 text");
    auto lines = split_lines(*file);
    if (lines.size() < 2 || !lines[0].starts_with(untrusted_prefix))
        return invalid("it is not a minisign public key file");
    auto key = decode_base64(trim_ascii_space(lines[1]));
    // 42 bytes: a 2-byte algorithm tag, an 8-byte key id and a 32-byte Ed25519 key, sliced at
    // offsets 2 and 10 below.
    if (!key || key->size() != 2 + 8 + 32)
        return invalid("its key line is malformed");
    if (!key->starts_with("Ed"))
        return invalid("its algorithm is not Ed25519");
    MinisignPublicKey result;
    copy_bytes(result.key_id, std::string_view(*key).substr(2, 8));
    copy_bytes(result.key, std::string_view(*key).substr(10, 32));
    return result;
}

Result<MinisignSignature> parse_minisign_signature(std::string_view base64_file)
{
    auto invalid = [](std::string_view reason) {
        return fail("the update signature is not valid: " + std::string(reason));
    };
    auto file = decode_base64(trim_ascii_space(base64_file));
    if (!file)
        return invalid("it is not base64 text");
    auto lines = split_lines(*file);
    if (lines.size() < 4 || !lines[0].starts_with(untrusted_prefix) || !lines[2].starts_with(trusted_prefix))
        return invalid("it is not a minisign signature file");
    auto signature = decode_base64(trim_ascii_space(lines[1]));
    if (!signature || signature->size() != 2 + 8 + 64)
        return invalid("its signature line is malformed");
    auto global_signature = decode_base64(trim_ascii_space(lines[3]));
    if (!global_signature || global_signature->size() != 64)
        return invalid("its global signature line is malformed");
    MinisignSignature result;
    // "ED" marks a signature over the data's hash, and "Ed" one over the data itself.
    if (signature->starts_with("ED"))
        result.prehashed = true;
    else if (signature->starts_with("Ed"))
        result.prehashed = false;
    else
        return invalid("its algorithm is unknown");
    copy_bytes(result.key_id, std::string_view(*signature).substr(2, 8));
    copy_bytes(result.signature, std::string_view(*signature).substr(10, 64));
    // The comment is signed exactly as it stands after the prefix.
    result.trusted_comment = std::string(lines[2].substr(trusted_prefix.size()));
    copy_bytes(result.global_signature, *global_signature);
    return result;
}

Result<void> verify_minisign(MinisignPublicKey const& key, MinisignSignature const& signature,
    std::span<std::uint8_t const> data)
{
    init_sodium();
    if (signature.key_id != key.key_id)
        return fail("the signature does not match the configured public key");

    // Used only when prehashed, in which case message points at the 64-byte hash instead of the
    // data.
    std::array<std::uint8_t, crypto_generichash_BYTES_MAX> hash {};
    auto message = data;
    if (signature.prehashed) {
        crypto_generichash(hash.data(), hash.size(), data.data(), data.size(), nullptr, 0);
        message = hash;
    }
    if (crypto_sign_verify_detached(signature.signature.data(), message.data(), message.size(), key.key.data()) != 0)
        return fail("the update package does not match its signature");

    // The global signature covers the 64 signature bytes followed by the trusted comment, so a
    // comment edited after signing fails this second check.
    std::string signed_comment(reinterpret_cast<char const*>(signature.signature.data()), signature.signature.size());
    signed_comment += signature.trusted_comment;
    auto comment_bytes = as_bytes(signed_comment);
    if (crypto_sign_verify_detached(
            signature.global_signature.data(), comment_bytes.data(), comment_bytes.size(), key.key.data())
        != 0)
        return fail("the trusted comment of the update signature has been altered");
    return {};
}

}
