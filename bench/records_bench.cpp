// The record writers and the argument readers, beside a baseline that only copies the same bytes.

#include "library/args.hpp"
#include "library/records.hpp"

#include <benchmark/benchmark.h>

using namespace quillforge;

namespace {

// The quotes in the name and the tabs in the values give the writer characters it must escape; the
// eight enum inputs and 2000-character content give it bulk.
Instance sample_instance()
{
    Instance instance { .id = "weekly-report", .name = "Weekly \"report\"", .description = "For the team",
        .content = std::string(2000, 'x'), .created_at = "2025-01-31T08:05:09.042Z" };
    for (int i = 0; i < 8; ++i) {
        instance.inputs.set("input_" + std::to_string(i),
            InputDefinition { .type = "enum", .default_value = Json("a"), .description = "Pick one",
                .options = std::vector<std::string> { "a", "b", "c" } });
        instance.values["input_" + std::to_string(i)] = "value\twith\ttabs";
    }
    return instance;
}

void BM_WriteInstanceJson(benchmark::State& state)
{
    auto instance = sample_instance();
    for (auto _ : state) {
        std::string out;
        write_instance_json(out, instance);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_WriteInstanceJson);

// The JSON is written once, outside the loop, so each iteration only appends an output of the same
// length to a fresh string.
void BM_BaselineCopyInstanceBytes(benchmark::State& state)
{
    std::string written;
    write_instance_json(written, sample_instance());
    for (auto _ : state) {
        std::string out;
        out.append(written);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_BaselineCopyInstanceBytes);

// The same document as a generic JSON tree, written by the JSON library.
void BM_BaselineDumpSameDocument(benchmark::State& state)
{
    std::string written;
    write_instance_json(written, sample_instance());
    // Parsing the writer's output back gives the library's generic serializer exactly the same
    // content to dump.
    auto document = Json::parse(written);
    for (auto _ : state) {
        auto out = document.dump();
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_BaselineDumpSameDocument);

// The inputs go through write_input_definitions_json and back through the JSON parser, so the
// reader sees the shape the writer produces, alongside a groupId.
Json sample_args()
{
    std::string out;
    write_input_definitions_json(out, sample_instance().inputs);
    return Json { { "groupId", "g" }, { "inputs", Json::parse(out) } };
}

void BM_ReadInputsArg(benchmark::State& state)
{
    auto args = sample_args();
    for (auto _ : state) {
        // A new reader is built on every iteration, so its construction cost is included in the
        // figure.
        auto inputs = ArgReader("save_template", args).optional_inputs();
        benchmark::DoNotOptimize(inputs);
    }
}
BENCHMARK(BM_ReadInputsArg);

void BM_BaselineCopyArgs(benchmark::State& state)
{
    auto args = sample_args();
    for (auto _ : state) {
        // Copies only the inputs subtree that optional_inputs reads.
        Json copy = args["inputs"];
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_BaselineCopyArgs);

}
