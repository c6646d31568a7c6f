#pragma once

// Test helpers around the real minisign tool: key pairs and signatures are made at test time, never stored.
#include "support/run_program.hpp"
#include "support/temp_dir.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <sodium.h>
#include <string>
#include <vector>

namespace quillforge::testing {

// A key pair made by the real minisign tool, without a password.
struct MinisignKeys {
    std::filesystem::path public_key;
    std::filesystem::path secret_key;

    // The configuration's form: the public-key file as base64.
    std::string public_key_base64() const;
};

inline std::string base64(std::string_view bytes)
{
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), reinterpret_cast<unsigned char const*>(bytes.data()), bytes.size(),
        sodium_base64_VARIANT_ORIGINAL);
    text.pop_back();
    return text;
}

inline std::string unbase64(std::string_view text)
{
    std::string bytes(text.size(), '\0');
    std::size_t length = 0;
    EXPECT_EQ(sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(),
                  nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL),
        0);
    bytes.resize(length);
    return bytes;
}

inline std::string MinisignKeys::public_key_base64() const { return base64(read_file(public_key)); }

// A fresh key pair in `folder`.
inline MinisignKeys make_minisign_keys(std::filesystem::path const& folder)
{
    std::filesystem::create_directories(folder);
    MinisignKeys keys { folder / "key.pub", folder / "key.sec" };
    EXPECT_EQ(run_program({ "minisign", "-G", "-W", "-p", keys.public_key, "-s", keys.secret_key }), 0);
    return keys;
}

// Signs `file` and answers the signature file as base64, as a feed carries it.
inline std::string minisign_sign(MinisignKeys const& keys, std::filesystem::path const& file, bool legacy = false,
    std::string const& trusted_comment = "")
{
    auto signature = file.string() + ".minisig";
    std::vector<std::string> argv { "minisign", "-S", "-q", "-s", keys.secret_key, "-m", file, "-x", signature };
    if (legacy)
        argv.push_back("-l");
    if (!trusted_comment.empty()) {
        argv.push_back("-t");
        argv.push_back(trusted_comment);
    }
    EXPECT_EQ(run_program(argv), 0);
    return base64(read_file(signature));
}

}
