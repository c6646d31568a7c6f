#pragma once

#include "base/error.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillforge {

// A parsed URL in the form of the WHATWG URL Standard; the getters answer what a browser's URL object shows.
class Url {
public:
    std::string href() const;
    std::string origin() const;
    // The scheme with its ":" ("https:").
    std::string protocol() const;
    std::string const& scheme() const { return m_scheme; }
    std::string const& username() const { return m_username; }
    std::string const& password() const { return m_password; }
    // The host with ":port" when the port is not the scheme's default.
    std::string host() const;
    // The serialised host; empty when there is none.
    std::string hostname() const { return m_host.value_or(""); }
    // Empty for the scheme's default port or no port.
    std::string port() const;
    std::optional<std::uint16_t> port_number() const { return m_port; }
    std::string pathname() const;
    // "?" and the query, empty when the query is empty or missing.
    std::string search() const;
    std::optional<std::string> const& query() const { return m_query; }
    // "#" and the fragment, empty when the fragment is empty or missing.
    std::string hash() const;
    bool is_special() const;

private:
    friend class UrlParser;

    std::string m_scheme;
    std::string m_username;
    std::string m_password;
    std::optional<std::string> m_host;
    std::optional<std::uint16_t> m_port;
    // An opaque path ("mailto:x") is held as its single item.
    bool m_opaque_path = false;
    std::vector<std::string> m_path;
    std::optional<std::string> m_query;
    std::optional<std::string> m_fragment;
};

// The basic URL parser, relative to `base` when given. Failures: "empty host", "invalid international domain name",
// "invalid port number", "invalid IPv4 address", "invalid IPv6 address", "invalid domain character",
// "relative URL without a base", "relative URL with a cannot-be-a-base base", "URLs more than 4 GB are not supported".
Result<Url> parse_url(std::string_view input, Url const* base = nullptr);

// application/x-www-form-urlencoded: "a=1&b=%20+" into pairs, "+" and %XX decoded, invalid UTF-8 as U+FFFD.
std::vector<std::pair<std::string, std::string>> parse_form_urlencoded(std::string_view input);

}
