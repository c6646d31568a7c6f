#include "shell/page_message.hpp"

#include <gtest/gtest.h>

namespace quillforge {
namespace {

TEST(PageMessage, ReadsTheCommandAndItsArguments)
{
    auto call = parse_page_call(R"({"cmd":"get_template","args":{"groupId":"g","templateId":"t"}})");
    ASSERT_TRUE(call);
    EXPECT_EQ(call->command, "get_template");
    EXPECT_EQ(call->args.dump(), R"({"groupId":"g","templateId":"t"})");
    EXPECT_EQ(parse_page_call(R"({"cmd":"platform"})")->args, Json::object());
}

TEST(PageMessage, RefusesMalformedMessages)
{
    for (auto const* text : { "", "[]", "{\"args\":{}}", "{\"cmd\":1}", "{\"cmd\":\"x\",\"args\":[]}", "{\"cmd\":" })
        EXPECT_FALSE(parse_page_call(text)) << text;
}

TEST(PageMessage, AnswersOneEnvelopePerAnswer)
{
    EXPECT_EQ(answer_envelope({ true, R"({"id":"a"})" }), R"({"ok":{"id":"a"}})");
    EXPECT_EQ(answer_envelope({ true, "null" }), R"({"ok":null})");
    EXPECT_EQ(answer_envelope({ false, "Path \"x\"\n" }), R"({"err":"Path \"x\"\n"})");
}

TEST(PageMessage, ComparesTheOriginExactly)
{
    std::pair<char const*, bool> const cases[] = {
        { "app://localhost/index.html", true },
        { "app://localhost", true },
        { "app://localhost?x", true },
        { "app://localhost.evil.example/index.html", false },
        { "app://localhost:8080/index.html", false },
        { "app://localhost@evil/index.html", false },
        { "https://localhost/index.html", false },
        { "about:blank", false },
    };
    for (auto const& [uri, own] : cases)
        EXPECT_EQ(has_origin(uri, "app://localhost"), own) << uri;
}

}
}
