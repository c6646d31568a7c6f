// Any bytes as a URL, alone and against a base: the parser never crashes, and what it serialises parses again to
// the same text, so a URL handed on is read the same way by whoever reads it next.

#include "base/url/url.hpp"

#include <cstdio>
#include <cstdlib>

using namespace quillforge;

namespace {

void check_serialisation(Url const& url)
{
    std::string href = url.href();
    auto again = parse_url(href);
    if (!again || again->href() != href) {
        std::fprintf(stderr, "serialised URL does not parse back: %s\n", href.c_str());
        std::abort();
    }
    (void)url.origin();
    (void)url.host();
    (void)url.pathname();
    parse_form_urlencoded(url.search());
}

}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<char const*>(data), size);
    if (auto url = parse_url(input))
        check_serialisation(*url);
    static Url const base = *parse_url("https://user:pw@example.com:8080/a/b/c?q=1#f");
    if (auto url = parse_url(input, &base))
        check_serialisation(*url);
    parse_form_urlencoded(input);
    return 0;
}
