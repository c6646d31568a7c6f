#include "base/http/root_certificates.hpp"
#include "lib/commands.hpp"
#include "library/download.hpp"

namespace quillforge {

// Runs on a worker of the async runtime; the page cannot choose the roots, which are always the built-in set.
void command_fetch_template_from_url(CommandCall& call)
{
    auto url = call.args().text("url");
    if (!url)
        return call.reject(std::move(url.error()));
    auto parsed = fetch_template_from_url(*url, http::builtin_root_certificates());
    if (!parsed)
        return call.reject(std::move(parsed.error()));
    std::string out;
    write_parsed_template_json(out, *parsed);
    call.resolve_json(std::move(out));
}

}
