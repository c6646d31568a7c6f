#pragma once

#include "base/error.hpp"

#include <cstdint>
#include <span>
#include <string>

namespace quillforge::updater {

// The program an update package carries: the one regular file of a .tar.gz (folders beside it are ignored).
Result<std::string> read_package_program(std::span<std::uint8_t const> tar_gz);

}
