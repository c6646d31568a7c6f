/*
 * Answers fixed facts about the six special schemes of the URL standard: which schemes are special
 * and their default ports.
 */
#include "base/url/scheme.hpp"

namespace quillforge::url {

bool is_special_scheme(std::string_view scheme)
{
    return scheme == "http" || scheme == "https" || scheme == "file" || scheme == "ws" || scheme == "wss"
        || scheme == "ftp";
}

std::optional<unsigned> default_port(std::string_view scheme)
{
    if (scheme == "http" || scheme == "ws")
        return 80;
    if (scheme == "https" || scheme == "wss")
        return 443;
    if (scheme == "ftp")
        return 21;
    // "file" is special yet has no default port.
    return std::nullopt;
}

}
