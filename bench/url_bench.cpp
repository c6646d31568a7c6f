// The URL parser over every input of the web-platform-tests URL data, beside copying the same strings.

#include "base/json.hpp"
#include "base/url/url.hpp"

#include <benchmark/benchmark.h>
#include <fstream>
#include <sstream>

using namespace quillforge;

namespace {

// The base is parsed ahead of time, so the timed loop parses only `input`.
struct Entry {
    std::string input;
    std::optional<Url> base;
};

std::vector<Entry> const& entries()
{
    // Loaded once from the fixtures directory that QF_FIXTURES names.
    static std::vector<Entry> const all = [] {
        std::ifstream file(QF_FIXTURES "/wpt-url/urltestdata.json");
        std::stringstream text;
        text << file.rdbuf();
        // The data holds two lone surrogates, which a UTF-8 JSON reader refuses; a browser sees them as U+FFFD.
        std::vector<Entry> out;
        std::string json = text.str();
        // Each search starts again from the beginning after a replacement; it ends because the
        // replacement text never contains the pattern.
        for (std::string_view lone : { "\\uD800", "\\uDFFF" })
            for (auto at = json.find(lone); at != std::string::npos; at = json.find(lone))
                json.replace(at, lone.size(), "\\uFFFD");
        // If the JSON fails to parse, the list is empty and both benchmarks loop over nothing;
        // items that are not objects are skipped.
        for (auto const& item : parse_json(json).value_or(Json::array())) {
            if (!item.is_object())
                continue;
            Entry entry { item["input"].get<std::string>(), std::nullopt };
            // A null base, or a base that does not parse, leaves `base` empty, so that input is
            // parsed without a base.
            if (!item["base"].is_null())
                if (auto base = parse_url(item["base"].get<std::string>()))
                    entry.base = std::move(*base);
            out.push_back(std::move(entry));
        }
        return out;
    }();
    return all;
}

void BM_ParseUrlTestDataInputs(benchmark::State& state)
{
    for (auto _ : state)
        for (auto const& entry : entries())
            benchmark::DoNotOptimize(parse_url(entry.input, entry.base ? &*entry.base : nullptr));
    // Each iteration parses every entry, so the item count is iterations times entries.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * entries().size()));
}
BENCHMARK(BM_ParseUrlTestDataInputs);

void BM_BaselineCopyUrlTestDataInputs(benchmark::State& state)
{
    for (auto _ : state)
        for (auto const& entry : entries()) {
            std::string copy = entry.input;
            benchmark::DoNotOptimize(copy);
        }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * entries().size()));
}
BENCHMARK(BM_BaselineCopyUrlTestDataInputs);

}
