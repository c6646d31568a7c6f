#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace quillforge {

// One file of the page, stored Brotli-compressed in the executable. Keys begin with "/".
struct EmbeddedAsset {
    std::string_view path;
    std::string_view content_type;
    std::span<unsigned char const> brotli;
    std::size_t size = 0;
};

struct AssetTable {
    std::span<EmbeddedAsset const> files;
    // "'sha256-…'" of the script bundle, and of each inline script of the page document (each after a space).
    std::string_view script_hash_source;
    std::string_view inline_script_hash_sources;
};

// The policy every page response carries: scripts only from the page itself, no eval, no plugins, frames, base
// changes or form posts, and no connections, which the page makes only through the bridge.
std::string content_security_policy(AssetTable const& table);

// The entry a request path is answered with: the path without one trailing "/", empty meaning "index.html", then
// the path, path + ".html", path + "/index.html" and finally "index.html" itself. None only if the table lacks it.
EmbeddedAsset const* resolve_asset(AssetTable const& table, std::string_view request_path);

// By extension, as the embedder stores it.
std::string_view content_type_for_path(std::string_view path);

// Stored data always decodes; a failure is an internal one.
std::string decompress_asset(EmbeddedAsset const& asset);

}
