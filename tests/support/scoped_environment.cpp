/*
 * Records each variable's prior value before changing it, and on destruction restores them newest
 * first, so a variable set twice ends with the value it had before the first set.
 */
#include "support/scoped_environment.hpp"

#include <cstdlib>
#include <ranges>

namespace quillforge::testing {

ScopedEnvironment::~ScopedEnvironment()
{
    for (auto const& [name, value] : std::views::reverse(m_saved)) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
}

void ScopedEnvironment::set(std::string const& name, std::optional<std::string> const& value)
{
    auto const* old = std::getenv(name.c_str());
    // Each call appends an entry, duplicates included.
    m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name.c_str());
}

void ScopedEnvironment::clear_proxies()
{
    for (auto const* name : { "http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
             "no_proxy", "NO_PROXY" })
        set(name, std::nullopt);
}

}
