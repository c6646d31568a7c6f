#pragma once

#include "library/yaml_document.hpp"

#include <string>
#include <string_view>

namespace quillforge {

// libyaml follows YAML 1.1, which reads U+0085, U+2028 and U+2029 as line breaks; YAML 1.2 reads them as content
// like any other letter, in every place (keys, values of any style, comments), also in a `%YAML 1.1` document.
// They go through libyaml as stand-ins: letters of the same UTF-8 length that it reads as content. Outside ASCII
// libyaml tells apart only these three, U+FEFF and the characters it refuses, never one letter from another, and
// it copies each letter into a scalar as it stands or not at all, so a text composed once with the first set of
// stand-ins and once with the second gives two documents of the same shape whose scalar texts differ exactly where
// a stand-in was copied; the first set then says which of the three it was. A letter that was already in the
// text, or that an escape such as \uE000 spells, is the same in both and stays.
enum class LineBreakStandIns { first, second };

bool holds_yaml11_line_breaks(std::string_view text);

// The text with each of the three replaced by its stand-in of the chosen set; the text must be valid UTF-8.
std::string with_line_break_stand_ins(std::string_view text, LineBreakStandIns set);

// Puts the three back into the scalars of `first`, composed with the first set, wherever `second`, composed from
// the same text with the second set, differs from it.
void restore_line_breaks(YamlDocument& first, YamlDocument const& second);

}
