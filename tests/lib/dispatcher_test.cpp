/*
 * Runs command dispatch against a small table of three commands. The fixture's dispatch helper
 * builds a CommandContext whose spawn hook starts one std::thread per task, hands invoke_handler a
 * request whose Responder appends each answer to m_recorded, and joins those threads so async
 * answers are in place before the test reads them. Command bodies log their command name through
 * g_recorded, which SetUp points at the fixture's record and TearDown resets to null. The tests
 * check exact name matching, the shape of answers, argument refusals, async answering, and that a
 * Responder answers once.
 */
#include "lib/dispatcher.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <thread>
#include <vector>

using namespace quillforge;

namespace {

// What one test observed: answers holds each InvokeAnswer in arrival order, and bodies_run holds
// the command names of bodies that actually ran.
struct Recorded {
    std::vector<InvokeAnswer> answers;
    std::vector<std::string> bodies_run;
};

// The table's plain function bodies cannot capture the fixture, so they reach its record through
// this pointer, which is set only between SetUp and TearDown.
Recorded* g_recorded = nullptr;

// A body that reads two texts and an optional inputs map, as the library's commands do.
void run_two_texts(
    CommandCall& call, std::string const& group, std::string const& name, std::optional<InputsMap> const&)
{
    g_recorded->bodies_run.push_back(call.request.command);
    // Answers with an empty group whose id and name are the two texts; the compact JSON test
    // expects exactly {"id":"g","name":"n","templates":[]} from this.
    respond_group(call, Group { group, name, {} });
}

void run_failing(CommandCall& call)
{
    g_recorded->bodies_run.push_back(call.request.command);
    // The dispatcher passes this text back unchanged as the failure payload.
    respond_unit(call, fail("No root folder selected"));
}

std::thread::id g_async_thread;

void run_async(CommandCall& call, std::optional<std::string> path)
{
    // Written on a worker thread and read by the test only after dispatch has joined that worker,
    // so the join orders the write before the read.
    g_async_thread = std::this_thread::get_id();
    respond_optional_string(call, std::move(path));
}

// The get_template row declares its arguments in the order groupId, name, inputs, which is the
// order refusals are reported in; optional_arg lets inputs and folderPath be absent.
constexpr CommandDescription test_table[] {
    command<run_two_texts>("get_template", CommandMode::Sync,
        { { "groupId", ArgKind::Text }, { "name", ArgKind::Text }, { "inputs", ArgKind::Inputs, optional_arg } }),
    command<run_failing>("get_templates", CommandMode::Sync),
    command<run_async>("check_icloud_status", CommandMode::Async, { { "folderPath", ArgKind::Text, optional_arg } }),
};

class DispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { g_recorded = &m_recorded; }
    void TearDown() override { g_recorded = nullptr; }

    // Answers on the calling thread, except async commands, which answer from a worker thread.
    std::optional<bool> dispatch(std::string name, std::string args_json)
    {
        CommandContext context;
        std::vector<std::thread> workers;
        // Each spawned task gets its own thread, so an async body answers off the calling thread.
        context.spawn = [&workers](std::function<void()> task) { workers.emplace_back(std::move(task)); };
        Responder responder([this](InvokeAnswer a) { m_recorded.answers.push_back(std::move(a)); });
        // The flag says whether the name matched; for an unknown name the responder is never
        // called.
        bool handled = invoke_handler(
            InvokeRequest { std::move(name), Json::parse(args_json), std::move(responder) }, context, test_table);
        for (auto& w : workers)
            w.join();
        return handled;
    }

    Recorded m_recorded;
};

}

TEST_F(DispatcherTest, NamesMatchExactlyAndUnknownNamesAreLeftUnanswered)
{
    // Matching is byte for byte: a changed capital, a missing or extra character, surrounding
    // spaces, the empty name, and a longer name that merely begins with a known one all miss.
    for (auto const* name : { "Get_template", "get_templat", "get_template ", " get_template", "", "get_templatesx" }) {
        EXPECT_EQ(dispatch(name, R"({"groupId":"g","name":"n"})"), false) << name;
    }
    EXPECT_TRUE(m_recorded.answers.empty());
    EXPECT_TRUE(m_recorded.bodies_run.empty());

    // get_templates is a prefix of the refused get_templatesx, so the earlier miss came only from
    // the extra character.
    EXPECT_EQ(dispatch("get_templates", "{}"), true);
    EXPECT_EQ(m_recorded.bodies_run, std::vector<std::string> { "get_templates" });
}

TEST_F(DispatcherTest, AnswersSuccessAsCompactJsonAndFailureAsTheBodysText)
{
    // The unknown key extra is ignored and key order does not matter; the answer is the serialized
    // group with no spaces.
    dispatch("get_template", R"({"name":"n","groupId":"g","extra":[1,2]})");
    dispatch("get_templates", R"({})");
    ASSERT_EQ(m_recorded.answers.size(), 2u);
    EXPECT_TRUE(m_recorded.answers[0].ok);
    EXPECT_EQ(m_recorded.answers[0].payload, R"({"id":"g","name":"n","templates":[]})");
    EXPECT_FALSE(m_recorded.answers[1].ok);
    EXPECT_EQ(m_recorded.answers[1].payload, "No root folder selected");
}

TEST_F(DispatcherTest, FirstRefusedArgumentInReadingOrderStopsTheBody)
{
    struct Case {
        std::string args;
        std::string refusal;
    };
    // Each case stops at the first bad argument in declaration order: in the fourth case both are
    // wrong, but only groupId is reported. The last case shows a fault inside the inputs map is
    // reported against the whole inputs argument.
    std::vector<Case> const cases {
        { R"({})", "invalid args `groupId` for command `get_template`: command get_template missing required key groupId" },
        { R"({"groupId":"g"})", "invalid args `name` for command `get_template`: command get_template missing required key name" },
        { R"({"groupId":"g","name":null})", "invalid args `name` for command `get_template`: invalid type: null, expected a string" },
        { R"({"name":5,"groupId":false})",
            "invalid args `groupId` for command `get_template`: invalid type: boolean `false`, expected a string" },
        { R"({"groupId":"g","name":"n","inputs":{"a":{}}})",
            "invalid args `inputs` for command `get_template`: missing field `type`" },
    };
    for (auto const& c : cases) {
        m_recorded.answers.clear();
        dispatch("get_template", c.args);
        ASSERT_EQ(m_recorded.answers.size(), 1u) << c.args;
        EXPECT_FALSE(m_recorded.answers[0].ok) << c.args;
        EXPECT_EQ(m_recorded.answers[0].payload, c.refusal) << c.args;
    }
    EXPECT_TRUE(m_recorded.bodies_run.empty());
}

TEST_F(DispatcherTest, AsyncCommandsAnswerFromTheRuntime)
{
    dispatch("check_icloud_status", R"({"folderPath":"/x"})");
    // A bad folderPath on an async command is still answered, with the same refusal text as a sync
    // command.
    dispatch("check_icloud_status", R"({"folderPath":5})");
    ASSERT_EQ(m_recorded.answers.size(), 2u);
    EXPECT_NE(g_async_thread, std::this_thread::get_id());
    EXPECT_EQ(m_recorded.answers[0].payload, R"("/x")");
    EXPECT_FALSE(m_recorded.answers[1].ok);
    EXPECT_EQ(m_recorded.answers[1].payload,
        "invalid args `folderPath` for command `check_icloud_status`: invalid type: integer `5`, expected a string");
}

TEST(Dispatcher, PlatformNamesThisBuildsPlatformWhateverTheArguments)
{
    CommandContext context;
    std::vector<InvokeAnswer> answers;
    for (auto const* args : { "{}", R"({"x":1})" }) {
        Responder responder([&](InvokeAnswer a) { answers.push_back(std::move(a)); });
        // No table is passed here, yet platform is answered with this build's platform name
        // whatever the arguments.
        EXPECT_TRUE(invoke_handler(InvokeRequest { "platform", Json::parse(args), std::move(responder) }, context));
    }
    ASSERT_EQ(answers.size(), 2u);
    for (auto const& a : answers) {
        EXPECT_TRUE(a.ok);
        EXPECT_EQ(a.payload, "\"linux\"");
    }
}

TEST(Responder, AnswersOnlyOnce)
{
    int calls = 0;
    Responder responder([&](InvokeAnswer) { ++calls; });
    // The copy shares the answered state: once resolve_json answers through the original, reject
    // on the copy is dropped, so the callback runs exactly once.
    Responder copy = responder;
    responder.resolve_json("null");
    copy.reject("late");
    EXPECT_EQ(calls, 1);
}
