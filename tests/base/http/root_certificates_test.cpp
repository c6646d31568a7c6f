#include "base/http/root_certificates.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

using namespace quillforge;

TEST(BuiltinRootCertificates, AreMozillasSetAsDebianShipsIt)
{
    auto pem = http::builtin_root_certificates();
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
    std::size_t count = 0;
    while (X509* certificate = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
        EXPECT_NE(X509_check_ca(certificate), 0) << "certificate " << count << " is no CA";
        X509_free(certificate);
        ++count;
    }
    // Every certificate of the set and nothing else, such as a CA an administrator added to the system.
    auto files = std::distance(std::filesystem::directory_iterator("/usr/share/ca-certificates/mozilla"),
        std::filesystem::directory_iterator());
    EXPECT_EQ(count, static_cast<std::size_t>(files));
    EXPECT_GT(count, 100u);
}
