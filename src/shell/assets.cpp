/*
 * Serves the page files stored in the executable. resolve_asset maps a request path to a table
 * entry by trying a fixed list of candidates. content_type_for_path picks a type by extension,
 * decompress_asset inflates an entry to its stored size, and content_security_policy builds the
 * policy header from the table's script hashes.
 */
#include "shell/assets.hpp"

#include "base/error.hpp"

#include <algorithm>
#include <brotli/decode.h>
#include <fmt/format.h>

namespace quillforge {

namespace {

EmbeddedAsset const* find(AssetTable const& table, std::string_view key)
{
    // Table keys begin with "/", so a candidate without one gets it before the linear search.
    std::string with_slash = key.starts_with('/') ? std::string(key) : "/" + std::string(key);
    auto it = std::ranges::find(table.files, std::string_view(with_slash), &EmbeddedAsset::path);
    return it == table.files.end() ? nullptr : &*it;
}

}

EmbeddedAsset const* resolve_asset(AssetTable const& table, std::string_view request_path)
{
    std::string path(request_path);
    // "/docs/" becomes "/docs" and tries "/docs", "/docs.html", "/docs/index.html", then
    // "/index.html". An empty path or "/" ends up at "/index.html".
    if (path.ends_with('/'))
        path.pop_back();
    if (path.empty())
        path = "index.html";
    // The final "index.html" candidate answers every unknown path with the index page when the
    // table has one.
    for (auto const& candidate : { path, path + ".html", path + "/index.html", std::string("index.html") }) {
        if (auto const* asset = find(table, candidate))
            return asset;
    }
    return nullptr;
}

std::string_view content_type_for_path(std::string_view path)
{
    static constexpr std::pair<std::string_view, std::string_view> types[] = {
        { ".html", "text/html" },
        { ".js", "text/javascript" },
        { ".mjs", "text/javascript" },
        { ".css", "text/css" },
        { ".json", "application/json" },
        { ".svg", "image/svg+xml" },
        { ".png", "image/png" },
        { ".ico", "image/x-icon" },
        { ".woff2", "font/woff2" },
        { ".woff", "font/woff" },
        { ".txt", "text/plain" },
    };
    // The first extension that ends the path wins; anything unlisted is sent as octet-stream.
    for (auto const& [extension, type] : types) {
        if (path.ends_with(extension))
            return type;
    }
    return "application/octet-stream";
}

std::string decompress_asset(EmbeddedAsset const& asset)
{
    // The buffer holds exactly the stored size, and the result must fill it exactly, so output
    // that is shorter or does not fit fails.
    std::string out(asset.size, '\0');
    std::size_t out_size = out.size();
    auto result = BrotliDecoderDecompress(asset.brotli.size(), asset.brotli.data(), &out_size,
        reinterpret_cast<std::uint8_t*>(out.data()));
    if (result != BROTLI_DECODER_RESULT_SUCCESS || out_size != asset.size)
        fatal(fmt::format("embedded asset {} does not decompress", asset.path));
    return out;
}

std::string content_security_policy(AssetTable const& table)
{
    // Styles may stay inline (the document's own and those the page sets on elements); they cannot run code.
    // Images may come from anywhere, as a template's markdown preview shows them. Workers only from the bundle: the
    // preview's markdown renderer runs in one.
    return fmt::format("default-src 'none'; script-src 'self' {}{}; style-src 'self' 'unsafe-inline'; "
                       "img-src 'self' data: blob: https: http:; font-src 'self' data:; connect-src 'none'; "
                       "object-src 'none'; frame-src 'none'; child-src 'none'; worker-src 'self'; "
                       "frame-ancestors 'none'; base-uri 'none'; form-action 'none'",
        table.script_hash_source, table.inline_script_hash_sources);
}

}
