/*
 * Reads the JSON calls the page posts, writes the answer envelopes sent back, and compares page
 * addresses with our origin. Messages are refused for size or nesting on the raw text before
 * parsing, then for a wrong shape.
 */
#include "shell/page_message.hpp"

#include "base/nesting_limit.hpp"

#include <fmt/format.h>

namespace quillforge {

Result<void> check_message_nesting(std::string_view text)
{
    if (json_nesting_depth(text) > max_nesting_depth)
        return fail(fmt::format("invalid message: nested deeper than {} levels", max_nesting_depth));
    return {};
}

Result<PageCall> parse_page_call(std::string_view text)
{
    // Both are checked on the text, before a tree is built: the readers behind a command copy values recursively.
    if (text.size() > max_page_message_bytes)
        return fail(fmt::format("invalid message: larger than {} MiB", max_page_message_bytes >> 20));
    TRY(check_message_nesting(text));
    // A parse failure and a non-object both give the same refusal.
    auto json = parse_json(text);
    if (!json || !json->is_object())
        return fail("invalid message: not a JSON object");
    auto cmd = json->find("cmd");
    if (cmd == json->end() || !cmd->is_string())
        return fail("invalid message: no command name");
    auto args = json->find("args");
    if (args != json->end() && !args->is_object())
        return fail("invalid message: the arguments are not an object");
    // Missing args become an empty object, so every command sees an object.
    return PageCall { cmd->get<std::string>(), args == json->end() ? Json::object() : std::move(*args) };
}

std::string answer_envelope(InvokeAnswer const& answer)
{
    // E.g. an ok payload {"n":1} gives {"ok":{"n":1}}, and an error text "no" gives {"err":"no"};
    // the ok payload goes in as is, so it must already be valid JSON.
    std::string out = answer.ok ? "{\"ok\":" : "{\"err\":";
    if (answer.ok)
        out += answer.payload;
    else
        append_json_string(out, answer.payload);
    out += '}';
    return out;
}

bool has_origin(std::string_view uri, std::string_view origin)
{
    if (!uri.starts_with(origin))
        return false;
    // The origin must end where the authority ends, so "app://localhost.evil" or "app://localhost:1" never match.
    auto rest = uri.substr(origin.size());
    return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

}
