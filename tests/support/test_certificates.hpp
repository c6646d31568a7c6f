#pragma once

#include <filesystem>
#include <string>

namespace quillforge::testing {

// A throwaway certificate authority and a server certificate for 127.0.0.1 and localhost signed by it, made with
// the openssl tool in `folder`.
struct TestCertificates {
    std::filesystem::path ca_pem;
    std::filesystem::path server_pem;
    std::filesystem::path server_key;

    // The CA as PEM text, the form a root set takes.
    std::string ca_text() const;
};

TestCertificates make_test_certificates(std::filesystem::path const& folder);

}
