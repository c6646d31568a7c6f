/*
 * Tests the mapsAsPairs argument across every command that answers inputs or values maps. When it
 * is true, each map comes as an array of [name, value] pairs in file order. When it is false or
 * left out, each map comes as a JSON object, as before. The files use the input names "b", "10"
 * and "__proto__" so that order and unusual keys are exercised. A local server serves the template
 * file for the fetch command. Proxies are cleared from the environment for the fixture's lifetime
 * so that the request reaches the local server.
 */
#include "library_commands.hpp"

#include "support/local_server.hpp"
#include "support/scoped_environment.hpp"

#include <functional>
#include <regex>

using namespace quillforge;
using namespace quillforge::testing;

namespace {

// Input names that a JSON object read by the page would reorder ("10" first) or drop ("__proto__").
constexpr std::string_view template_file = "---\nname: \"T\"\ninputs:\n  b:\n    type: string\n    default: \"bee\"\n"
                                           "  10:\n    type: number\n  __proto__:\n    type: string\n---\n\nBody";
constexpr std::string_view variation_file
    = "---\nname: \"V\"\ncreatedAt: \"2024-01-02T03:04:05.006Z\"\nupdatedAt: \"2024-01-02T03:04:05.006Z\"\ninputs:\n"
      "  b:\n    type: string\n    default: \"bee\"\n  10:\n    type: number\n  __proto__:\n    type: string\n"
      "sample:\n  b: \"bee\"\n  10: 10\n  __proto__: \"p\"\n---\n\nBody";

constexpr std::string_view inputs_object = R"({"b":{"type":"string","default":"bee"},"10":{"type":"number"},)"
                                           R"("__proto__":{"type":"string"}})";
constexpr std::string_view inputs_pairs = R"([["b",{"type":"string","default":"bee"}],["10",{"type":"number"}],)"
                                          R"(["__proto__",{"type":"string"}]])";
constexpr std::string_view values_object = R"({"b":"bee","10":10,"__proto__":"p"})";
constexpr std::string_view values_pairs = R"([["b","bee"],["10",10],["__proto__","p"]])";

// The texts that differ from call to call: the file's version and a new variation's time stamps.
std::string without_stamps(std::string const& answer)
{
    // Each version, createdAt or updatedAt value becomes an ellipsis, e.g. "version":"abc" turns
    // into "version":"…", so answers from different calls compare byte for byte.
    static std::regex const stamp(R"re("(version|createdAt|updatedAt)":"[^"]*")re");
    return std::regex_replace(answer, stamp, "\"$1\":\"…\"");
}

class MapsAsPairsTest : public LibraryCommandsTest {
protected:
    void SetUp() override
    {
        LibraryCommandsTest::SetUp();
        environment.clear_proxies();
        use_root();
        write_file(root() / "g/t/template.md", std::string(template_file));
        write_file(root() / "g/t/v.md", std::string(variation_file));
    }

    ScopedEnvironment environment;
};

}

TEST_F(MapsAsPairsTest, AskedForPairsTheMapsComeAsPairsInTheirOrderAndOtherwiseAsBefore)
{
    LocalServer server([](LocalRequest const&) { return LocalReply { 200, std::string(template_file) }; });
    struct Case {
        char const* command;
        std::string args; // without the closing brace
        // The answer with the maps left as {inputs} and {values}; what the call made is removed after it.
        std::string answer;
        // Reading commands leave this as a no-op; commands that create files pass a remover so the
        // next flag variant finds the same free id.
        std::function<void()> undo = [] {};
    };
    // Builds an undo that deletes the given path under the root, such as "g/t/w.md" after
    // create_instance.
    auto const remove = [this](char const* path) { return [this, path] { std::filesystem::remove_all(root() / path); }; };
    std::string const stored_instance
        = R"({"id":"v","name":"V","content":"Body","inputs":{inputs},"values":{values},)"
          R"("createdAt":"…","updatedAt":"…"})";
    std::vector<Case> const cases {
        { "get_template", R"({"groupId":"g","templateId":"t")", R"({"id":"t","name":"T","content":"Body","inputs":{inputs}})" },
        { "get_template", R"({"groupId":"g","templateId":"t","withVersion":true)",
            R"({"id":"t","name":"T","content":"Body","inputs":{inputs},"version":"…"})" },
        { "get_instances", R"({"groupId":"g","templateId":"t")", "[" + stored_instance + "]" },
        { "get_instance", R"({"groupId":"g","templateId":"t","instanceId":"v")", stored_instance },
        { "get_instance", R"({"groupId":"g","templateId":"t","instanceId":"v","withVersion":true)",
            stored_instance.substr(0, stored_instance.size() - 1) + R"(,"version":"…"})" },
        { "create_instance",
            R"({"groupId":"g","templateId":"t","name":"W","description":"","content":"C","inputs":)"
                + std::string(inputs_object) + R"(,"values":)" + std::string(values_object),
            R"({"id":"w","name":"W","content":"C","inputs":{inputs},"values":{values},"createdAt":"…","updatedAt":"…"})",
            remove("g/t/w.md") },
        { "rename_template", R"({"groupId":"g","templateId":"t","newName":"T")",
            R"({"id":"t","name":"T","content":"Body","inputs":{inputs}})" },
        { "import_template",
            R"({"groupId":"g","name":"Imported","content":"Body","inputs":)" + std::string(inputs_object),
            R"({"id":"imported","name":"Imported","content":"Body","inputs":{inputs}})", remove("g/imported") },
        { "fetch_template_from_url", R"({"url":)" + json_string(server.url("/t.md")),
            R"({"name":"T","content":"Body","inputs":{inputs}})" },
    };
    // Replaces the first "{inputs}" and "{values}" placeholder with the given map text; an answer
    // without one of them is left as it is for that name.
    auto const with_maps = [](std::string text, std::string_view inputs, std::string_view values) {
        for (auto [name, map] : { std::pair { "{inputs}", inputs }, std::pair { "{values}", values } }) {
            if (auto at = text.find(name); at != std::string::npos)
                text.replace(at, std::string_view(name).size(), map);
        }
        return text;
    };
    for (auto const& c : cases) {
        auto const as_before = with_maps(c.answer, inputs_object, values_object);
        auto const as_pairs = with_maps(c.answer, inputs_pairs, values_pairs);
        // Each case runs three times: no flag and an explicit false both expect objects, and true
        // expects pairs; undo runs after each run.
        for (auto [flag, expected] : { std::pair { "", as_before }, std::pair { R"(,"mapsAsPairs":false)", as_before },
                 std::pair { R"(,"mapsAsPairs":true)", as_pairs } }) {
            EXPECT_EQ(without_stamps(ok(c.command, c.args + flag + "}")), expected) << c.command << " " << c.args << flag;
            c.undo();
        }
    }
}

TEST_F(MapsAsPairsTest, TheFlagMustBeABoolean)
{
    // A non-boolean flag fails during argument parsing, with a message naming both the argument
    // and the command.
    EXPECT_EQ(error("get_template", R"({"groupId":"g","templateId":"t","mapsAsPairs":"yes"})"),
        "invalid args `mapsAsPairs` for command `get_template`: invalid type: string \"yes\", expected a boolean");
}
