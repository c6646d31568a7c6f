// Any bytes: the readers never crash, hang or leak, and whatever they read the writers write back to the same
// records.

#include "base/unicode.hpp"
#include "library/frontmatter.hpp"
#include "library/frontmatter_writer.hpp"

#include <cstdio>
#include <cstdlib>

using namespace quillforge;

namespace {

// Returns when the check holds; otherwise it prints the text that was written, so the failing
// round trip can be replayed from the report, and aborts so the fuzzer records a crash.
void require(bool condition, char const* what, std::string const& written)
{
    if (condition)
        return;
    std::fprintf(stderr, "round trip lost %s; written text:\n%s\n", what, written.c_str());
    std::abort();
}

// An empty map or options list is not written, so it reads back absent.
std::optional<InputsMap> as_written(std::optional<InputsMap> const& inputs)
{
    // For example, a map whose one definition has an empty options list comes back as that
    // definition with no options, and an empty map comes back as nullopt.
    if (!inputs || inputs->empty())
        return std::nullopt;
    InputsMap out;
    // `definition` is bound by value, so resetting its options leaves the caller's map untouched.
    for (auto [name, definition] : *inputs) {
        if (definition.options && definition.options->empty())
            definition.options.reset();
        out.set(name, definition);
    }
    return out;
}

void check_template(std::string_view text)
{
    ParsedTemplate parsed = parse_template_text(text);
    // The name-only reader used for listings must agree with the full reader on the same text.
    require(parse_template_name(text) == parsed.name, "the name in the listing's reading", std::string(text));
    std::string written = compose_template_markdown(parsed.name, parsed.content, parsed.inputs);
    ParsedTemplate again = parse_template_text(written);
    require(again.name == parsed.name, "the name", written);
    require(again.content == parsed.content, "the content", written);
    require(again.inputs == as_written(parsed.inputs), "the inputs", written);
}

void check_instance(std::string_view text)
{
    auto instance = parse_instance_file(text, "id");
    if (!instance)
        return;
    // An absent description or date is written as an empty string.
    std::string written = compose_instance_markdown(instance->name, instance->description.value_or(""),
        instance->content, instance->inputs, instance->values, instance->created_at.value_or(""),
        instance->updated_at.value_or(""));
    auto again = parse_instance_file(written, "id");
    require(again.has_value(), "the front matter", written);
    require(again->name == instance->name, "the name", written);
    // An empty description is written as absent, so it is expected to read back as nullopt.
    require(again->description == (instance->description == "" ? std::nullopt : instance->description), "the description", written);
    // A date absent on the first read is written as "" and is expected to come back holding that
    // empty value.
    require(again->created_at == instance->created_at.value_or(""), "createdAt", written);
    require(again->updated_at == instance->updated_at.value_or(""), "updatedAt", written);
    require(again->content == instance->content, "the content", written);
    // The second read yields a map even when the first had none, so an absent map is compared as
    // an empty one.
    require(again->inputs == as_written(instance->inputs).value_or(InputsMap {}), "the inputs", written);
    require(again->values == instance->values, "the values", written);
}

}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<char const*>(data), size);
    // The readers' callers hand over decoded texts; the raw bytes must still do no harm.
    parse_template_text(bytes);
    parse_instance_file(bytes, "id");
    // The round trip runs on the valid UTF-8 that callers hand over, not on the raw bytes.
    std::string text = decode_utf8_lossy(bytes);
    check_template(text);
    check_instance(text);
    return 0;
}
