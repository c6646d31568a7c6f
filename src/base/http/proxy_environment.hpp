#pragma once

#include <string>
#include <string_view>

namespace quillforge::http {

// The proxy that the environment names for a scheme: http_proxy / HTTP_PROXY for http, https_proxy / HTTPS_PROXY for
// https, all_proxy / ALL_PROXY for both (lower case first, as most tools read them; empty values count as unset).
struct ProxySettings {
    // Empty: no proxy.
    std::string proxy;
    // no_proxy / NO_PROXY as written: comma-separated host names, domain suffixes, addresses or "*".
    std::string no_proxy;
};

ProxySettings proxy_from_environment(std::string_view scheme);

}
