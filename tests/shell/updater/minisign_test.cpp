/*
 * Tests minisign verification against files made by the real minisign tool. It covers parsing the
 * base64 public key and signature files, verifying prehashed and legacy signatures over package
 * bytes, and the error text for a wrong key, altered data, an altered trusted comment and
 * malformed files. The MinisignTest fixture makes a fresh key pair in a temporary folder and signs
 * a fixed package with a fixed trusted comment. Its verify helper runs the parse-key,
 * parse-signature, verify sequence that callers must follow. with_trusted_comment edits a signed
 * file so that only its trusted comment changes.
 */
#include "shell/updater/minisign.hpp"

#include "minisign_tool.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

using namespace quillforge;
using namespace quillforge::updater;
using namespace quillforge::testing;

namespace {

std::span<std::uint8_t const> bytes_of(std::string const& text)
{
    // Views the string's bytes without copying, so the span is only valid while `text` lives.
    return { reinterpret_cast<std::uint8_t const*>(text.data()), text.size() };
}

// The same signature file with its third line (the trusted comment) replaced.
std::string with_trusted_comment(std::string const& signature_base64, std::string const& comment)
{
    auto file = unbase64(signature_base64);
    // The + 1 skips the newline, so start points at the "trusted comment: " prefix itself;
    // file.substr(end) keeps the newline and the global signature line after it.
    auto start = file.find("\ntrusted comment: ") + 1;
    auto end = file.find('\n', start);
    return base64(file.substr(0, start) + "trusted comment: " + comment + file.substr(end));
}

class MinisignTest : public ::testing::Test {
protected:
    TempDir dir;
    // Made when the fixture is constructed, so each test gets its own keys in its own TempDir.
    MinisignKeys keys = make_minisign_keys(dir / "keys");
    std::string package = "the package bytes\n";

    std::string sign(MinisignKeys const& with, bool legacy = false)
    {
        // Rewrites the package file before each signing so the signature always covers the current
        // `package` text.
        write_file(dir / "package", package);
        return minisign_sign(with, dir / "package", legacy, "timestamp:1\tfile:package");
    }

    Result<void> verify(std::string const& signature_base64, std::string const& data)
    {
        auto key = parse_minisign_public_key(keys.public_key_base64());
        EXPECT_TRUE(key) << key.error().message;
        auto signature = parse_minisign_signature(signature_base64);
        // A malformed signature comes back through the same Result as a failed verification, so
        // cases compare the message either way.
        if (!signature)
            return std::unexpected(signature.error());
        return verify_minisign(*key, *signature, bytes_of(data));
    }
};

TEST_F(MinisignTest, VerifiesPrehashedAndLegacySignaturesOfTheTool)
{
    // false makes the tool's default prehashed signature and true the legacy one; the parsed
    // prehashed flag must be the opposite of legacy.
    for (bool legacy : { false, true }) {
        auto signature = parse_minisign_signature(sign(keys, legacy));
        ASSERT_TRUE(signature) << signature.error().message;
        EXPECT_EQ(signature->prehashed, !legacy);
        EXPECT_EQ(signature->trusted_comment, "timestamp:1\tfile:package");
        // Signs again rather than reusing the first signature; both come from the same key and
        // data, so either verifies.
        auto verified = verify(sign(keys, legacy), package);
        EXPECT_TRUE(verified) << (verified ? "" : verified.error().message);
    }
}

TEST_F(MinisignTest, RefusesWhatDoesNotVerify)
{
    auto other_keys = make_minisign_keys(dir / "other");
    struct Case {
        char const* name;
        std::string signature;
        std::string data;
        std::string error;
    };
    // Appending to the data for a prehashed signature and prepending for a legacy one checks that
    // both digest paths catch altered bytes.
    std::vector<Case> const cases {
        { "another key", sign(other_keys), package, "the signature does not match the configured public key" },
        { "altered package", sign(keys), package + "x", "the update package does not match its signature" },
        { "altered legacy package", sign(keys, true), "x" + package, "the update package does not match its signature" },
        { "altered trusted comment", with_trusted_comment(sign(keys), "timestamp:2\tfile:package"), package,
            "the trusted comment of the update signature has been altered" },
    };
    for (auto const& c : cases) {
        auto verified = verify(c.signature, c.data);
        ASSERT_FALSE(verified) << c.name;
        EXPECT_EQ(verified.error().message, c.error) << c.name;
    }
}

TEST_F(MinisignTest, RefusesMalformedFiles)
{
    auto good_signature = unbase64(sign(keys));
    auto good_key = read_file(keys.public_key);
    // Answers the zero-based line `index` of `file` without its newline; e.g. index 1 of "a\nb\nc"
    // is "b".
    auto line = [](std::string const& file, int index) {
        std::size_t start = 0;
        for (int i = 0; i < index; ++i)
            start = file.find('\n', start) + 1;
        return file.substr(start, file.find('\n', start) - start);
    };
    struct Case {
        std::string text;
        std::string error;
    };
    std::vector<Case> const key_cases {
        { "not base64!", "the configured update public key is not valid: it is not base64 text" },
        { base64(line(good_key, 1) + "\n"), "the configured update public key is not valid: it is not a minisign public key file" },
        { base64("untrusted comment: x\nRWQ=\n"), "the configured update public key is not valid: its key line is malformed" },
    };
    for (auto const& c : key_cases) {
        auto key = parse_minisign_public_key(c.text);
        ASSERT_FALSE(key) << c.text;
        EXPECT_EQ(key.error().message, c.error);
    }
    // Replaces the first occurrence of line `index` in the good signature file and re-encodes it.
    // The lines are, in order, the untrusted comment, the signature, the trusted comment and the
    // global signature.
    auto altered_line = [&](int index, std::string const& replacement) {
        auto file = good_signature;
        auto old = line(file, index);
        return base64(file.replace(file.find(old), old.size(), replacement));
    };
    // An empty text and a comment line without the "trusted " prefix are both "not a minisign
    // signature file". A short signature line, a full 74-byte one with unknown algorithm bytes,
    // and a bad global signature each get their own message.
    std::vector<Case> const signature_cases {
        { "", "the update signature is not valid: it is not a minisign signature file" },
        { altered_line(2, "comment: x"), "the update signature is not valid: it is not a minisign signature file" },
        { altered_line(1, base64("ED12345678short")), "the update signature is not valid: its signature line is malformed" },
        { altered_line(1, base64(std::string(74, 'x'))), "the update signature is not valid: its algorithm is unknown" },
        { altered_line(3, "AAAA"), "the update signature is not valid: its global signature line is malformed" },
    };
    for (auto const& c : signature_cases) {
        auto signature = parse_minisign_signature(c.text);
        ASSERT_FALSE(signature) << c.text;
        EXPECT_EQ(signature.error().message, c.error);
    }
    // A key file saved with Windows line ends is the same key.
    auto crlf_key = good_key;
    // Each search restarts two past the insertion point to step over the new "\r\n", so each LF
    // gets exactly one CR before it.
    for (std::size_t at = crlf_key.find('\n'); at != std::string::npos; at = crlf_key.find('\n', at + 2))
        crlf_key.insert(at, "\r");
    EXPECT_TRUE(parse_minisign_public_key(base64(crlf_key)));
}

}
