/*
 * Picks the proxy environment variable for a scheme, trying the lower-case name before the
 * upper-case one and the scheme's own variables before all_proxy, and takes the first that is set.
 */
#include "base/http/proxy_environment.hpp"

#include "base/environment.hpp"

#include <initializer_list>

namespace quillforge::http {

namespace {

std::string first_set(std::initializer_list<char const*> names)
{
    for (auto const* name : names)
        if (auto value = environment_value(name))
            return std::string(*value);
    return {};
}

}

ProxySettings proxy_from_environment(std::string_view scheme)
{
    ProxySettings settings;
    if (scheme == "https")
        settings.proxy = first_set({ "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY" });
    else
        settings.proxy = first_set({ "http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY" });
    // no_proxy is read the same way for either scheme; when neither name is set it stays empty.
    settings.no_proxy = first_set({ "no_proxy", "NO_PROXY" });
    return settings;
}

}
