#pragma once

#include <string>
#include <string_view>

namespace quillforge {

// A fingerprint of some bytes as 32 lower-case hexadecimal digits (BLAKE2b, 128 bits): equal bytes give equal
// text, and different bytes the same text only by a chance of one in 2^128.
std::string content_digest(std::string_view bytes);

}
