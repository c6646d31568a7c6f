#pragma once

#include <string_view>

namespace quillforge::http {

// The standard reason phrase of a status code of 300 or above ("Not Found"); empty for a code without one.
std::string_view reason_phrase(long status);

}
