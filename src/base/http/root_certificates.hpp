#pragma once

#include <string_view>

namespace quillforge::http {

// The public web's root certificates (Mozilla's set as Debian ships it) as PEM text, compiled into the program.
std::string_view builtin_root_certificates();

}
