/*
 * Checks how page messages are read and answered. parse_page_call accepts a JSON object with a
 * text cmd and an optional object args. It refuses nesting deeper than 128 levels or oversized
 * text with fixed messages, before parsing. answer_envelope wraps a payload in ok or err, and
 * has_origin matches an origin exactly.
 */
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
    // A message without args gets an empty object.
    EXPECT_EQ(parse_page_call(R"({"cmd":"platform"})")->args, Json::object());
}

TEST(PageMessage, RefusesMalformedMessages)
{
    // In turn: empty text, an array, no cmd, a numeric cmd, array args, and text cut off
    // mid-object.
    for (auto const* text : { "", "[]", "{\"args\":{}}", "{\"cmd\":1}", "{\"cmd\":\"x\",\"args\":[]}", "{\"cmd\":" })
        EXPECT_FALSE(parse_page_call(text)) << text;
}

// A message whose arguments nest `levels` deep in all, the envelope included.
std::string nested_message(std::size_t levels, std::string_view open = "[", std::string_view close = "]")
{
    std::string text = R"({"cmd":"x","args":{"v":)";
    for (std::size_t i = 2; i < levels; ++i)
        text += open;
    text += "1";
    for (std::size_t i = 2; i < levels; ++i)
        text += close;
    return text + "}}";
}

TEST(PageMessage, RefusesTooDeepOrTooLargeMessagesBeforeParsing)
{
    // Exactly 128 levels is accepted, whether they are arrays or objects.
    EXPECT_TRUE(parse_page_call(nested_message(128)));
    EXPECT_TRUE(parse_page_call(nested_message(128, R"({"a":)", "}")));
    // Every depth past 128, up to a million, gets the same refusal, because depth is checked
    // before parsing.
    for (std::size_t levels : { 129, 10'000, 1'000'000 }) {
        auto refused = parse_page_call(nested_message(levels));
        ASSERT_FALSE(refused) << levels;
        EXPECT_EQ(refused.error().message, "invalid message: nested deeper than 128 levels");
    }
    // Brackets inside texts, escaped quotes included, are no nesting.
    EXPECT_TRUE(parse_page_call(R"({"cmd":"x","args":{"v":"[[[\"[[[)" + std::string(200, '[') + "\"}}"));

    // The save of a file at the library's limit whose every byte JSON escapes the longest way fits (the end-to-end
    // tests save one through the page).
    std::string escaped;
    escaped.reserve(6 * fs::max_file_size);
    for (std::size_t i = 0; i < fs::max_file_size; ++i)
        escaped.append("\\u0001");
    // expectedVersion is a 64-character text.
    std::string message = R"({"cmd":"save_template","args":{"groupId":"g","templateId":"t","name":"N","content":")"
        + escaped + R"(","expectedVersion":")" + std::string(64, '0') + "\"}}";
    EXPECT_LE(message.size(), max_page_message_bytes);

    // Inserts before the final `"}}`, that is inside the expectedVersion value, enough bytes to
    // make the message exactly one byte over the limit. The JSON stays well formed, so only the
    // size can cause the refusal.
    message.insert(message.size() - 3, std::string(max_page_message_bytes - message.size() + 1, 'a'));
    auto refused = parse_page_call(message);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, "invalid message: larger than 97 MiB");
}

TEST(PageMessage, AnswersOneEnvelopePerAnswer)
{
    // An ok payload is inserted as raw JSON. An err payload is written as a JSON string, with its
    // quote and newline escaped.
    EXPECT_EQ(answer_envelope({ true, R"({"id":"a"})" }), R"({"ok":{"id":"a"}})");
    EXPECT_EQ(answer_envelope({ true, "null" }), R"({"ok":null})");
    EXPECT_EQ(answer_envelope({ false, "Path \"x\"\n" }), R"({"err":"Path \"x\"\n"})");
}

TEST(PageMessage, ComparesTheOriginExactly)
{
    // Only the exact origin, followed by nothing, a path or a query, matches. A longer host, a
    // port, userinfo, another scheme or about:blank each fail.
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
