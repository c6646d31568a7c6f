/*
 * Checks the exact JSON text the record writers produce for templates, groups, instances, parsed
 * templates, access checks and status records, including member order, left-out optionals, empty
 * collections and the two map forms. The helper written adapts to writers with or without a
 * MapForm parameter. two_inputs builds an inputs map whose insertion order differs from key order.
 * The second test pins down which characters are escaped in texts and in member names.
 */
#include "library/records.hpp"

#include <gtest/gtest.h>
#include <type_traits>

using namespace quillforge;

namespace {

template<typename T, typename Writer>
std::string written(T const& value, Writer write, MapForm form = MapForm::Objects)
{
    std::string out;
    // The choice is made at compile time. A writer that can take a MapForm receives the form, and
    // any other writer gets the two-argument call, so one helper serves writers of either
    // signature.
    if constexpr (std::is_invocable_v<Writer, std::string&, T const&, MapForm>)
        write(out, value, form);
    else
        write(out, value);
    return out;
}

// Sets "b" before "a", so the expected texts, which list b first, show that writers keep insertion
// order instead of sorting keys.
InputsMap two_inputs()
{
    InputsMap inputs;
    inputs.set("b", { .type = "string" });
    // Fills every optional member, with an empty but present description, so the full form of one
    // input is covered.
    inputs.set("a",
        { .type = "enum", .default_value = Json(1.5), .description = "", .options = std::vector<std::string> { "x", "y" } });
    return inputs;
}

}

TEST(RecordJson, MembersInFieldOrderWithAbsentOptionalsLeftOut)
{
    struct Case {
        char const* what;
        std::string json;
        std::string expected;
    };
    // list_form has neither content nor inputs, so only id and name appear. empty_body and
    // empty_inputs show that an empty but present value is still written, as "" and {}.
    Template list_form { .id = "mail", .name = "Mail" };
    Template empty_body { .id = "mail", .name = "Mail", .content = "" };
    Template empty_inputs { .id = "mail", .name = "Mail", .content = "", .inputs = InputsMap {} };
    Template full { .id = "t", .name = "T", .content = "Hi {{ b }}", .inputs = two_inputs() };
    // bare sets neither inputs nor values, yet its output still carries "inputs":{} and
    // "values":{}. Its unset description and timestamps are dropped.
    Instance bare { .id = "v", .name = "V", .content = "c" };
    Instance all { .id = "v", .name = "V", .description = "d", .content = "c", .inputs = two_inputs(),
        .values = Json::parse(R"({"b":[1,"x"],"a":null})"), .created_at = "2025-01-01T00:00:00.000Z",
        .updated_at = "2025-01-02T00:00:00.000Z" };

    // In the pairs form each map becomes an array of [key, value] arrays in the same order, and an
    // empty map becomes [].
    std::vector<Case> const cases {
        { "template list form", written(list_form, write_template_json), R"({"id":"mail","name":"Mail"})" },
        { "template with empty body", written(empty_body, write_template_json),
            R"({"id":"mail","name":"Mail","content":""})" },
        { "template with empty inputs", written(empty_inputs, write_template_json),
            R"({"id":"mail","name":"Mail","content":"","inputs":{}})" },
        { "template in full, inputs in map order", written(full, write_template_json),
            R"({"id":"t","name":"T","content":"Hi {{ b }}","inputs":{"b":{"type":"string"},)"
            R"("a":{"type":"enum","default":1.5,"description":"","options":["x","y"]}}})" },
        { "group", written(Group { "mail", "mail", { list_form } }, write_group_json),
            R"({"id":"mail","name":"mail","templates":[{"id":"mail","name":"Mail"}]})" },
        { "empty group", written(Group { "g", "g", {} }, write_group_json), R"({"id":"g","name":"g","templates":[]})" },
        { "bare instance", written(bare, write_instance_json),
            R"({"id":"v","name":"V","content":"c","inputs":{},"values":{}})" },
        { "instance with every member", written(all, write_instance_json),
            R"({"id":"v","name":"V","description":"d","content":"c","inputs":{"b":{"type":"string"},)"
            R"("a":{"type":"enum","default":1.5,"description":"","options":["x","y"]}},"values":{"b":[1,"x"],"a":null},)"
            R"("createdAt":"2025-01-01T00:00:00.000Z","updatedAt":"2025-01-02T00:00:00.000Z"})" },
        { "parsed template", written(ParsedTemplate { "N", "body", std::nullopt }, write_parsed_template_json),
            R"({"name":"N","content":"body"})" },
        { "template with its inputs as pairs", written(full, write_template_json, MapForm::Pairs),
            R"({"id":"t","name":"T","content":"Hi {{ b }}","inputs":[["b",{"type":"string"}],)"
            R"(["a",{"type":"enum","default":1.5,"description":"","options":["x","y"]}]]})" },
        { "bare instance with its maps as pairs", written(bare, write_instance_json, MapForm::Pairs),
            R"({"id":"v","name":"V","content":"c","inputs":[],"values":[]})" },
        { "instance with its maps as pairs", written(all, write_instance_json, MapForm::Pairs),
            R"({"id":"v","name":"V","description":"d","content":"c","inputs":[["b",{"type":"string"}],)"
            R"(["a",{"type":"enum","default":1.5,"description":"","options":["x","y"]}]],"values":[["b",[1,"x"]],["a",null]],)"
            R"("createdAt":"2025-01-01T00:00:00.000Z","updatedAt":"2025-01-02T00:00:00.000Z"})" },
        { "parsed template with its inputs as pairs",
            written(ParsedTemplate { "N", "body", two_inputs() }, write_parsed_template_json, MapForm::Pairs),
            R"({"name":"N","content":"body","inputs":[["b",{"type":"string"}],)"
            R"(["a",{"type":"enum","default":1.5,"description":"","options":["x","y"]}]]})" },
        { "access check on failure",
            written(AccessCheckResult { false, false, false, "Path does not exist", "NOT_FOUND" }, write_access_check_json),
            R"({"accessible":false,"canRead":false,"canWrite":false,"error":"Path does not exist","errorCode":"NOT_FOUND"})" },
        { "access check on success", written(AccessCheckResult { true, true, true }, write_access_check_json),
            R"({"accessible":true,"canRead":true,"canWrite":true})" },
        { "iCloud status", written(ICloudStatus { true, true, 4294967295u }, write_icloud_status_json),
            R"({"inIcloud":true,"syncing":true,"pendingItems":4294967295})" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(c.json, c.expected) << c.what;
}

// Quotes, backslashes, tabs and control bytes below 0x20 are escaped. The byte 0x7f and bytes
// above it pass through unchanged.
TEST(RecordJson, TextsAndMemberNamesAreEscaped)
{
    Template tmpl { .id = "i", .name = "a\"b\\c\td\x1f\x7f\xc3\xa9", .inputs = InputsMap {} };
    // The key needs escaping too, so this shows map keys go through the same escaping as values.
    tmpl.inputs->set("q\"\n", { .type = "t\\" });
    EXPECT_EQ(written(tmpl, write_template_json),
        "{\"id\":\"i\",\"name\":\"a\\\"b\\\\c\\td\\u001f\x7f\xc3\xa9\",\"inputs\":{\"q\\\"\\n\":{\"type\":\"t\\\\\"}}}");
}
