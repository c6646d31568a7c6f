// Reading template files against a baseline that copies the same text and trims it, the least any reader does.

#include "base/unicode.hpp"
#include "library/frontmatter.hpp"
#include "library/frontmatter_writer.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <yaml.h>

using namespace quillforge;

namespace {

InputsMap typical_inputs(int count)
{
    InputsMap inputs;
    for (int i = 0; i < count; ++i) {
        inputs.set("input_" + std::to_string(i),
            InputDefinition { .type = i % 2 ? "enum" : "string", .default_value = i % 2 ? Json("a") : Json(i),
                .description = "What goes into input " + std::to_string(i),
                .options = i % 2 ? std::optional(std::vector<std::string> { "a", "b", "c" }) : std::nullopt });
    }
    return inputs;
}

std::string body_of(std::size_t size)
{
    std::string line = "Write about {{ input_0 }} for {% if input_1 %}{{ input_1 }}{% else %}everyone{% endif %}.\n";
    std::string body;
    while (body.size() + line.size() <= size)
        body += line;
    return body;
}

// About 2 KB with five inputs, as the editor writes it.
std::string const& typical_template()
{
    static std::string const text = compose_template_markdown("Weekly report", body_of(1500), typical_inputs(5));
    return text;
}

// 1 MiB, nearly all of it body.
std::string const& large_body_template()
{
    static std::string const text = compose_template_markdown("Large", body_of(1 << 20), typical_inputs(5));
    return text;
}

// 1 MiB, nearly all of it front matter.
std::string const& large_frontmatter_template()
{
    static std::string const text = [] {
        std::string t = compose_template_markdown("Many inputs", "Hi", typical_inputs(1));
        for (int n = 2; t.size() < (1 << 20); n *= 2)
            t = compose_template_markdown("Many inputs", "Hi", typical_inputs(n));
        return t;
    }();
    return text;
}

void parse(benchmark::State& state, std::string const& text)
{
    for (auto _ : state) {
        auto parsed = parse_template_text(text);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void copy_and_trim(benchmark::State& state, std::string const& text)
{
    for (auto _ : state) {
        std::string copy = text;
        auto trimmed = std::string(trim_white_space(copy));
        benchmark::DoNotOptimize(trimmed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_ParseTypicalTemplate(benchmark::State& state) { parse(state, typical_template()); }
void BM_BaselineCopyTrimTypical(benchmark::State& state) { copy_and_trim(state, typical_template()); }
void BM_ParseLargeBodyTemplate(benchmark::State& state) { parse(state, large_body_template()); }
void BM_BaselineCopyTrimLargeBody(benchmark::State& state) { copy_and_trim(state, large_body_template()); }
void BM_ParseLargeFrontmatterTemplate(benchmark::State& state) { parse(state, large_frontmatter_template()); }
void BM_BaselineCopyTrimLargeFrontmatter(benchmark::State& state) { copy_and_trim(state, large_frontmatter_template()); }

// The YAML parser's own event loop over the same front matter: what is left after it is ours.
void BM_BaselineYamlEventsTypical(benchmark::State& state)
{
    auto yaml = split_frontmatter(typical_template())->first;
    for (auto _ : state) {
        yaml_parser_t parser;
        yaml_parser_initialize(&parser);
        yaml_parser_set_input_string(&parser, reinterpret_cast<unsigned char const*>(yaml.data()), yaml.size());
        bool done = false;
        yaml_event_t event;
        while (!done && yaml_parser_parse(&parser, &event)) {
            done = event.type == YAML_STREAM_END_EVENT;
            yaml_event_delete(&event);
        }
        yaml_parser_delete(&parser);
        benchmark::DoNotOptimize(done);
    }
}

// A front matter that is one block scalar over blank lines, against the same scalar over lines of text and against
// a file whose blank lines are its body, all of one size: each must take time in proportion to its size.
std::string block_scalar_template(std::size_t size, std::string_view line)
{
    std::string text = "---\nname: |\n x\n";
    text.reserve(size + 16);
    while (text.size() + line.size() <= size)
        text += line;
    return text + "---\nbody\n";
}

std::size_t megabytes(benchmark::State const& state) { return static_cast<std::size_t>(state.range(0)) << 20; }

void BM_ParseBlankLinesInBlockScalar(benchmark::State& state) { parse(state, block_scalar_template(megabytes(state), "\n")); }
void BM_ParseTextLinesInBlockScalar(benchmark::State& state)
{
    parse(state, block_scalar_template(megabytes(state), " a line of text in the front matter\n"));
}
void BM_ParseBlankLinesInBody(benchmark::State& state)
{
    parse(state, "---\nname: x\n---\nbody" + std::string(megabytes(state), '\n'));
}
BENCHMARK(BM_ParseBlankLinesInBlockScalar)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseTextLinesInBlockScalar)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseBlankLinesInBody)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ParseTypicalTemplate);
BENCHMARK(BM_BaselineYamlEventsTypical);
BENCHMARK(BM_BaselineCopyTrimTypical);
BENCHMARK(BM_ParseLargeBodyTemplate);
BENCHMARK(BM_BaselineCopyTrimLargeBody);
BENCHMARK(BM_ParseLargeFrontmatterTemplate);
BENCHMARK(BM_BaselineCopyTrimLargeFrontmatter);

// Writing the typical file back, against copying its text.
void BM_ComposeTypicalTemplate(benchmark::State& state)
{
    auto parsed = parse_template_text(typical_template());
    for (auto _ : state) {
        auto text = compose_template_markdown(parsed.name, parsed.content, parsed.inputs);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ComposeTypicalTemplate);

void BM_BaselineCopyTypical(benchmark::State& state)
{
    for (auto _ : state) {
        std::string copy = typical_template();
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_BaselineCopyTypical);

// A hostile file of under a kilobyte that would expand to a billion nodes, against the typical file.
void BM_RefuseBillionLaughs(benchmark::State& state)
{
    std::string text = "---\na0: &a0 [\"lol\"]\n";
    for (int level = 1; level <= 9; ++level) {
        text += fmt::format("a{0}: &a{0} [", level);
        for (int i = 0; i < 10; ++i)
            text += fmt::format("{}*a{}", i ? ", " : "", level - 1);
        text += "]\n";
    }
    text += "---\nbody";
    for (auto _ : state) {
        auto parsed = parse_template_text(text);
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(BM_RefuseBillionLaughs);

}
