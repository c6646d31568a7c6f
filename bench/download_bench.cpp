// Downloading a 1 MiB template from a server on 127.0.0.1, beside the curl tool fetching the same bytes in the same
// run; the raw client and the template parse alone show where the time goes.

#include "base/http/http_get.hpp"
#include "library/download.hpp"
#include "library/frontmatter.hpp"
#include "support/local_server.hpp"
#include "support/scoped_environment.hpp"

#include <benchmark/benchmark.h>
#include <cstdlib>

using namespace quillforge;

namespace {

// Built once on first call: a front matter that declares the input `who`, then the same body line
// appended until one more copy would not fit, so the text never grows past template_size_limit.
std::string const& template_text()
{
    static std::string const text = [] {
        std::string out = "---\nname: \"Big\"\ninputs:\n  who:\n    type: string\n---\n";
        std::string line = "Hello {{ who }}, this line fills the template up to its limit.\n";
        // A line is added only if the whole copy still fits: with 60 bytes left and a 64-byte
        // line, the loop stops and those 60 bytes stay unused.
        while (out.size() + line.size() <= template_size_limit)
            out += line;
        return out;
    }();
    return text;
}

// Members are built in declaration order, so the environment exists first and `url` is read from a
// server that is already running.
struct Fixture {
    testing::ScopedEnvironment environment;
    testing::LocalServer server;
    std::string url;

    // The server ignores the request and answers every path with 200 and the same template text.
    Fixture()
        : server([](testing::LocalRequest const&) { return testing::LocalReply { 200, template_text() }; })
        , url(server.url("/big.md"))
    {
        // Straight to the loopback server, whatever proxies the machine names.
        environment.clear_proxies();
    }
};

// One fixture, and so one server and one URL, is shared by every benchmark in the process and
// built on first use.
Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

// Times the whole path, from fetch to parsed template; a failed fetch marks the run with its error
// message.
void BM_FetchTemplate1MiB(benchmark::State& state)
{
    for (auto _ : state) {
        auto parsed = fetch_template_from_url(fixture().url, {});
        if (!parsed)
            state.SkipWithError(parsed.error().message.c_str());
        benchmark::DoNotOptimize(parsed);
    }
    // Bytes are counted the same way in all four benchmarks, so their throughputs compare
    // directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * template_text().size()));
}
// Real time is measured because the time spent waiting on the socket and the server is part of
// what is being measured.
BENCHMARK(BM_FetchTemplate1MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HttpGet1MiB(benchmark::State& state)
{
    // The URL is parsed once, outside the timed loop, and assumed to be valid.
    auto url = *parse_url(fixture().url);
    for (auto _ : state) {
        std::string body;
        http::GetRequest request { url, {} };
        // Each piece of the body is appended, and Continue asks for the rest.
        request.on_body = [&](std::string_view piece) {
            body += piece;
            return http::Flow::Continue;
        };
        benchmark::DoNotOptimize(http::get(request));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * template_text().size()));
}
BENCHMARK(BM_HttpGet1MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ParseTemplateText1MiB(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(parse_template_text(template_text()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * template_text().size()));
}
// Parsing runs entirely on this thread, so the default CPU time is enough here.
BENCHMARK(BM_ParseTemplateText1MiB)->Unit(benchmark::kMillisecond);

void BM_BaselineCurlTool1MiB(benchmark::State& state)
{
    // `--noproxy '*'` matches the fixture's cleared proxies; each iteration starts a shell and a
    // curl process, so their start-up is counted too.
    auto command = "curl -s -o /dev/null --noproxy '*' '" + fixture().url + "'";
    for (auto _ : state)
        benchmark::DoNotOptimize(std::system(command.c_str()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * template_text().size()));
}
BENCHMARK(BM_BaselineCurlTool1MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

}
