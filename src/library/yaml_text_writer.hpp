#pragma once

#include "base/json.hpp"

#include <string>
#include <string_view>

namespace quillforge {

// A YAML reader accepts an implicit key of at most 1024 characters; longer ones are written as explicit keys.
inline constexpr std::size_t longest_implicit_key = 1000;

// Appends `text` as a YAML double-quoted scalar that reads back as exactly `text`.
void append_yaml_quoted(std::string& out, std::string_view text);

// True when `text` written bare reads back unchanged as a plain scalar in block context.
bool reads_back_as_plain(std::string_view text);

// A key, type or similar text: bare when that reads back unchanged, else double-quoted.
void append_yaml_plain_or_quoted(std::string& out, std::string_view text);

// Compact JSON that also reads back as the same value in YAML: the few characters YAML takes as line breaks or
// refuses as unprintable are written as \u escapes inside the strings (still valid JSON), and an object key too
// long for an implicit key gets YAML's explicit-key mark.
void append_yaml_flow_json(std::string& out, Json const& value);

}
