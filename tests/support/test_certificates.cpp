/*
 * Builds a throwaway CA and a server certificate signed by it by running the openssl tool three
 * times inside `folder`, then returns the three file paths. Each run is checked with a non-fatal
 * EXPECT_EQ, so a failed step records a test failure but the paths are still returned.
 */
#include "support/test_certificates.hpp"

#include "support/run_program.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

namespace quillforge::testing {

std::string TestCertificates::ca_text() const { return read_file(ca_pem); }

TestCertificates make_test_certificates(std::filesystem::path const& folder)
{
    std::filesystem::create_directories(folder);
    TestCertificates certificates { folder / "ca.pem", folder / "server.pem", folder / "server.key" };
    auto ca_key = folder / "ca.key";
    auto request = folder / "server.csr";
    auto extensions = folder / "server.ext";
    write_file(extensions, "subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n");
    // Both key-making requests share these options: a new P-256 elliptic-curve key, stored
    // unencrypted.
    auto const ec = std::vector<std::string> { "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes" };
    auto with = [](std::vector<std::string> argv, std::vector<std::string> const& more) {
        argv.insert(argv.end(), more.begin(), more.end());
        return argv;
    };
    EXPECT_EQ(run_program(with({ "openssl", "req", "-x509", "-days", "2", "-subj", "/CN=Quillforge test CA",
                                   "-keyout", ca_key, "-out", certificates.ca_pem },
                  ec),
                  true),
        0);
    EXPECT_EQ(run_program(with({ "openssl", "req", "-subj", "/CN=127.0.0.1", "-keyout", certificates.server_key,
                                   "-out", request },
                  ec),
                  true),
        0);
    // This signs the request with the CA key from the first run. The certificate is valid for two
    // days.
    EXPECT_EQ(run_program({ "openssl", "x509", "-req", "-in", request, "-CA", certificates.ca_pem, "-CAkey", ca_key,
                  "-CAcreateserial", "-days", "2", "-extfile", extensions, "-out", certificates.server_pem },
                  true),
        0);
    return certificates;
}

}
