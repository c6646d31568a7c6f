#pragma once

#include <string>
#include <string_view>

namespace quillforge {

// The value of a single-quoted scalar from its source between the quotes: '' is one quote, and line breaks fold as
// YAML folds them (one break a space, each further break a line feed, the white space around them dropped).
std::string single_quoted_value(std::string_view source);

}
