#include "base/http/root_certificates.hpp"
#include "lib/commands/command_areas.hpp"
#include "library/download.hpp"

namespace quillforge {

namespace {

// Runs on a worker of the async runtime; the page cannot choose the roots, which are always the built-in set.
void command_fetch_template_from_url(CommandCall& call, std::string const& url, MapForm maps)
{
    respond_parsed_template(call, fetch_template_from_url(url, http::builtin_root_certificates()), maps);
}

constexpr CommandDescription table[] {
    command<command_fetch_template_from_url>(
        "fetch_template_from_url", CommandMode::Async, { { "url", ArgKind::Text }, maps_as_pairs_arg }),
};

}

std::span<CommandDescription const> download_commands() { return table; }

}
