/*
 * Builds the URL standard's serialisations and getter strings from the parsed fields of Url. href
 * assembles the scheme, credentials, host and port, path, query and fragment in that order,
 * reusing host() and pathname(). origin recurses once into the path of a blob URL.
 */
#include "base/url/url.hpp"

#include "base/url/scheme.hpp"

#include <fmt/format.h>

namespace quillforge {

bool Url::is_special() const { return url::is_special_scheme(m_scheme); }

std::string Url::protocol() const { return m_scheme + ":"; }

std::string Url::host() const
{
    if (!m_host)
        return {};
    // A held port is always appended after the host.
    return m_port ? fmt::format("{}:{}", *m_host, *m_port) : *m_host;
}

std::string Url::port() const { return m_port ? std::to_string(*m_port) : std::string(); }

std::string Url::pathname() const
{
    // An opaque path is its single stored item, written without a leading '/'.
    if (m_opaque_path)
        return m_path.front();
    std::string out;
    for (auto const& segment : m_path) {
        out += '/';
        out += segment;
    }
    return out;
}

// search drops the "?" for an empty query, while href still writes "?" when the query is present
// but empty.
std::string Url::search() const { return m_query && !m_query->empty() ? "?" + *m_query : std::string(); }

std::string Url::hash() const { return m_fragment && !m_fragment->empty() ? "#" + *m_fragment : std::string(); }

std::string Url::href() const
{
    std::string out = m_scheme;
    out += ':';
    if (m_host) {
        out += "//";
        if (!m_username.empty() || !m_password.empty()) {
            out += m_username;
            if (!m_password.empty()) {
                out += ':';
                out += m_password;
            }
            out += '@';
        }
        out += host();
    } else if (!m_opaque_path && m_path.size() > 1 && m_path.front().empty()) {
        // Keeps "web+demo:/.//not-a-host/" from reading back with a host.
        out += "/.";
    }
    out += pathname();
    if (m_query) {
        out += '?';
        out += *m_query;
    }
    if (m_fragment) {
        out += '#';
        out += *m_fragment;
    }
    return out;
}

std::string Url::origin() const
{
    if (m_scheme == "blob") {
        // The path of a blob URL is parsed as a URL of its own. Only an http or https inner URL
        // lends its origin; every other case gives "null".
        auto inner = parse_url(pathname());
        if (inner && (inner->m_scheme == "http" || inner->m_scheme == "https"))
            return inner->origin();
        return "null";
    }
    if (m_scheme == "ftp" || m_scheme == "http" || m_scheme == "https" || m_scheme == "ws" || m_scheme == "wss")
        return m_scheme + "://" + host();
    return "null";
}

}
