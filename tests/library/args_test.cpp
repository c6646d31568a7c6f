/*
 * Tests ArgReader, which reads typed arguments out of a parsed JSON object for a named command. On
 * refusal it returns a message made of "invalid args `<key>` for command `<command>`: " and a
 * reason that names the JSON type found. The readers under test are text, optional_text, inputs,
 * optional_inputs and values. The optional readers take a missing key and null alike as no value,
 * but still refuse a wrong type. Inputs take each definition either as an object or as an array,
 * keep the request's order and let a repeated key's last definition win.
 */
#include "library/args.hpp"

#include <gtest/gtest.h>

using namespace quillforge;

namespace {

// Reads inputs under the command "save_instance", or optional_inputs when optional is set. It
// turns the result into "accepted" or the refusal text, so each table row compares a single
// string.
std::string refusal_of_inputs(std::string const& args_json, bool optional = false)
{
    auto args = Json::parse(args_json);
    ArgReader reader("save_instance", args);
    if (optional) {
        auto r = reader.optional_inputs();
        return r ? "accepted" : r.error().message;
    }
    auto r = reader.inputs();
    return r ? "accepted" : r.error().message;
}

// Shared head of every inputs refusal; it names the command used at the reader above.
std::string const prefix = "invalid args `inputs` for command `save_instance`: ";

}

TEST(ArgReader, TextArgumentsRefusedWithTheReadersDescription)
{
    struct Case {
        std::string args;
        std::string refusal;
    };
    // After this prefix comes the reason; for a scalar it names the type and shows the value in
    // backticks.
    std::string const p = "invalid args `groupId` for command `get_templates`: ";
    // 2.0 is still reported as floating point `2.0` and -5 as integer `-5`, so integer and float
    // are told apart by the JSON text, not by value.
    std::vector<Case> const cases {
        { R"({})", p + "command get_templates missing required key groupId" },
        { R"({"groupId":null})", p + "invalid type: null, expected a string" },
        { R"({"groupId":true})", p + "invalid type: boolean `true`, expected a string" },
        { R"({"groupId":5})", p + "invalid type: integer `5`, expected a string" },
        { R"({"groupId":-5})", p + "invalid type: integer `-5`, expected a string" },
        { R"({"groupId":1.5})", p + "invalid type: floating point `1.5`, expected a string" },
        { R"({"groupId":2.0})", p + "invalid type: floating point `2.0`, expected a string" },
        { R"({"groupId":[]})", p + "invalid type: sequence, expected a string" },
        { R"({"groupId":{}})", p + "invalid type: map, expected a string" },
    };
    for (auto const& c : cases) {
        auto args = Json::parse(c.args);
        auto r = ArgReader("get_templates", args).text("groupId");
        ASSERT_FALSE(r) << c.args;
        EXPECT_EQ(r.error().message, c.refusal) << c.args;
    }
    // Members other than the one asked for are ignored.
    auto args = Json::parse(R"({"groupId":"g","extra":1})");
    EXPECT_EQ(ArgReader("get_templates", args).text("groupId").value(), "g");
}

TEST(ArgReader, OptionalTextTakesNullAndAbsenceAsNone)
{
    // A missing key and an explicit null both succeed with an empty optional, while the 5 below is
    // still refused.
    for (auto const* text : { R"({})", R"({"folderPath":null})" }) {
        auto args = Json::parse(text);
        auto r = ArgReader("check_icloud_status", args).optional_text("folderPath");
        ASSERT_TRUE(r) << text;
        EXPECT_FALSE(r->has_value()) << text;
    }
    auto args = Json::parse(R"({"folderPath":5})");
    EXPECT_EQ(ArgReader("check_icloud_status", args).optional_text("folderPath").error().message,
        "invalid args `folderPath` for command `check_icloud_status`: invalid type: integer `5`, expected a string");
}

TEST(ArgReader, InputsRefusals)
{
    struct Case {
        std::string args;
        std::string reason;
    };
    // The array form takes between 1 and 4 elements: [] fails at length 0 and five elements are
    // too many. The ok/[7] row shows that one bad entry refuses the whole map even after a valid
    // one. In the last row the first entry's escaped text and extra member are accepted, and the
    // refusal comes from "b".
    std::vector<Case> const cases {
        { R"({})", "command save_instance missing required key inputs" },
        { R"({"inputs":null})", "invalid type: null, expected a map" },
        { R"({"inputs":[]})", "invalid type: sequence, expected a map" },
        { R"({"inputs":{"a":{"default":1}}})", "missing field `type`" },
        { R"({"inputs":{"a":"text"}})", "invalid type: string \"text\", expected struct InputDefinition" },
        { R"({"inputs":{"a":null}})", "invalid type: null, expected struct InputDefinition" },
        { R"({"inputs":{"a":[]}})", "invalid length 0, expected struct InputDefinition with 4 elements" },
        { R"({"inputs":{"a":["t",null,null,null,null]}})", "invalid length 5, expected fewer elements in array" },
        { R"({"inputs":{"a":{"type":1}}})", "invalid type: integer `1`, expected a string" },
        { R"({"inputs":{"a":{"type":"t","description":false}}})", "invalid type: boolean `false`, expected a string" },
        { R"({"inputs":{"a":{"type":"t","options":"x"}}})", "invalid type: string \"x\", expected a sequence" },
        { R"({"inputs":{"a":{"type":"t","options":["x",2]}}})", "invalid type: integer `2`, expected a string" },
        { R"({"inputs":{"ok":{"type":"t"},"a":[7]}})", "invalid type: integer `7`, expected a string" },
        { R"({"inputs":{"a":{"type":"say \"hi\"\n","x":1},"b":{}}})", "missing field `type`" },
    };
    // Every reason is checked behind the full prefix, so both the key and the command name in the
    // message are verified too.
    for (auto const& c : cases)
        EXPECT_EQ(refusal_of_inputs(c.args), prefix + c.reason) << c.args;
}

TEST(ArgReader, InputsAcceptedInBothFormsInRequestOrder)
{
    // The array form lists type, default, description and options in that order. "a" appears
    // twice, and the member "other" is unknown and ignored.
    auto args = Json::parse(R"({"inputs":{
        "b":["enum",null,"Pick",["x","y"]],
        "a":{"type":"string","default":null,"description":"","other":true},
        "c":["number"],
        "a":{"type":"boolean","default":false}}})");
    auto inputs = ArgReader("save_instance", args).inputs();
    ASSERT_TRUE(inputs);
    std::vector<std::string> names;
    for (auto const& [name, def] : *inputs)
        names.push_back(name);
    // "a" keeps the place of its first appearance, even though its second definition is the one
    // kept.
    EXPECT_EQ(names, (std::vector<std::string> { "b", "a", "c" }));
    // The null default in the array form leaves default_value unset, the same as leaving it out.
    EXPECT_EQ(*inputs->find("b"),
        (InputDefinition { .type = "enum", .description = "Pick", .options = std::vector<std::string> { "x", "y" } }));
    // The member given last counts.
    EXPECT_EQ(*inputs->find("a"), (InputDefinition { .type = "boolean", .default_value = Json(false) }));
    EXPECT_EQ(*inputs->find("c"), (InputDefinition { .type = "number" }));

    // optional_inputs, read here under the command "save_template", treats a missing key and null
    // as no inputs.
    for (auto const* absent : { R"({})", R"({"inputs":null})" }) {
        auto a = Json::parse(absent);
        auto r = ArgReader("save_template", a).optional_inputs();
        ASSERT_TRUE(r) << absent;
        EXPECT_FALSE(r->has_value()) << absent;
    }
    // The optional reader still refuses a value that is not a map.
    EXPECT_EQ(refusal_of_inputs(R"({"inputs":5})", true), prefix + "invalid type: integer `5`, expected a map");
}

TEST(ArgReader, ValuesKeepEveryMemberInOrder)
{
    // Every member is kept in request order, null included, as the text written back by
    // to_json_text shows.
    auto args = Json::parse(R"({"values":{"n":3,"b":true,"list":["x","y"],"none":null}})");
    auto values = ArgReader("create_instance", args).values();
    ASSERT_TRUE(values);
    EXPECT_EQ(to_json_text(*values), R"({"n":3,"b":true,"list":["x","y"],"none":null})");

    // Values are required: a missing key and an array are both refused with the same prefix
    // format.
    auto missing = Json::parse(R"({})");
    EXPECT_EQ(ArgReader("create_instance", missing).values().error().message,
        "invalid args `values` for command `create_instance`: command create_instance missing required key values");
    auto list = Json::parse(R"({"values":[1]})");
    EXPECT_EQ(ArgReader("create_instance", list).values().error().message,
        "invalid args `values` for command `create_instance`: invalid type: sequence, expected a map");
}
