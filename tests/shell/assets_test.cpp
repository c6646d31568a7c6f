/*
 * Checks the embedded asset table: request paths resolve to a stored asset or fall back to the
 * document, stored bytes inflate back to their originals, and content types follow the path's
 * extension. The fixture builds a three-entry table from Brotli-compressed copies of short texts,
 * and the tests query it through resolve_asset and decompress_asset.
 */
#include "shell/assets.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillforge {
namespace {

// Compresses at quality 5 with the default window in text mode. The buffer gets 16 bytes beyond
// the encoder's worst-case bound. size goes in as the buffer's capacity and comes back as the
// number of bytes written, so the resize trims the vector to the real output.
std::vector<unsigned char> brotli(std::string const& text)
{
    std::vector<unsigned char> out(BrotliEncoderMaxCompressedSize(text.size()) + 16);
    std::size_t size = out.size();
    BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, text.size(),
        reinterpret_cast<std::uint8_t const*>(text.data()), &size, out.data());
    out.resize(size);
    return out;
}

class AssetsTest : public ::testing::Test {
protected:
    std::string const document = "<!doctype html><title>Q</title>";
    std::string const script = "console.log('page')";
    std::string const guide = "<p>guide</p>";
    // Members are initialised in declaration order, so these packed copies are built after the
    // texts above them, and the table below is built after both.
    std::vector<unsigned char> const packed_document = brotli(document);
    std::vector<unsigned char> const packed_script = brotli(script);
    std::vector<unsigned char> const packed_guide = brotli(guide);
    // Each entry pairs a path and a content type with the compressed bytes and the length of the
    // uncompressed text.
    EmbeddedAsset const files[3] = {
        { "/index.html", "text/html", packed_document, document.size() },
        { "/assets/index-A1.js", "text/javascript", packed_script, script.size() },
        { "/docs/guide.html", "text/html", packed_guide, guide.size() },
    };
    AssetTable const table { files, "'sha256-x'" };

    // Gives "(none)" when nothing resolves, so a failed lookup still compares as a readable string
    // in the expectations.
    std::string path_of(std::string_view request) const
    {
        auto const* asset = resolve_asset(table, request);
        return asset ? std::string(asset->path) : "(none)";
    }
};

TEST_F(AssetsTest, ResolvesRequestPathsAndFallsBackToTheDocument)
{
    // A trailing slash or a missing ".html" still finds the asset. Any other unknown path, even
    // one under /assets, gets the document.
    std::pair<char const*, char const*> const cases[] = {
        { "/", "/index.html" },
        { "", "/index.html" },
        { "/index.html", "/index.html" },
        { "/assets/index-A1.js", "/assets/index-A1.js" },
        { "/assets/index-A1.js/", "/assets/index-A1.js" },
        { "/docs/guide", "/docs/guide.html" },
        { "/docs/guide/", "/docs/guide.html" },
        { "/settings", "/index.html" },
        { "/assets/missing.js", "/index.html" },
    };
    for (auto const& [request, expected] : cases)
        EXPECT_EQ(path_of(request), expected) << request;
}

TEST_F(AssetsTest, DecompressesEachRequestToTheOriginalBytes)
{
    // Dereferences the lookups directly, which relies on both paths resolving as the first test
    // shows.
    EXPECT_EQ(decompress_asset(*resolve_asset(table, "/")), document);
    EXPECT_EQ(decompress_asset(*resolve_asset(table, "/assets/index-A1.js")), script);
}

TEST(AssetContentTypes, FollowTheExtension)
{
    EXPECT_EQ(content_type_for_path("/index.html"), "text/html");
    EXPECT_EQ(content_type_for_path("/assets/index-CZMgiApN.js"), "text/javascript");
    EXPECT_EQ(content_type_for_path("/assets/index-BYCo_Qjt.css"), "text/css");
    // An extension outside the known ones gets the generic binary type.
    EXPECT_EQ(content_type_for_path("/assets/font.bin"), "application/octet-stream");
}

}
}
