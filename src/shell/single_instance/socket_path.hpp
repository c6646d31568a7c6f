#pragma once

#include "base/error.hpp"

#include <filesystem>
#include <string_view>

namespace quillforge {

// Where the running instance listens: "$XDG_RUNTIME_DIR/app_quillforge_si.sock" for "app.quillforge", else the
// same name in "<temp dir>/app.quillforge-<uid>", a folder that only this user may enter (created with mode 0700;
// an existing one must be ours, a real folder and closed to others). Other users can then neither take the name
// first nor reach the socket.
Result<std::filesystem::path> single_instance_socket_path(std::string_view identifier);

}
