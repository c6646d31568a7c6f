#pragma once

#include "base/error.hpp"
#include "base/fs.hpp"
#include "base/json.hpp"
#include "shell/invoke.hpp"

#include <string>
#include <string_view>

namespace quillforge {

// What the page's bridge posts: {"cmd": name, "args": object}.
struct PageCall {
    std::string command;
    Json args;
};

// Room for a save of any file the library accepts: each byte of the file stands for at most one byte of the
// message's texts, which JSON escapes to at most six ("\u0001"), and the ids, the version and the names of the
// arguments need far less than the rest. Larger files are refused by the library's own size rule.
inline constexpr std::size_t max_page_message_bytes = 6 * fs::max_file_size + (std::size_t { 1 } << 20);

// Arguments nested deeper than any reader accepts are refused on the text, before a tree is built; the page's
// messages and tools/invoke share the refusal.
Result<void> check_message_nesting(std::string_view text);

Result<PageCall> parse_page_call(std::string_view text);

// The one envelope per answer: {"ok":<answer JSON>} or {"err":"<text>"}.
std::string answer_envelope(InvokeAnswer const& answer);

// Exact comparison of scheme, host and port of `uri` with `origin` ("scheme://host[:port]").
bool has_origin(std::string_view uri, std::string_view origin);

}
