#pragma once

#include "base/error.hpp"

#include <string>

namespace quillforge {

// Hands a URL to its default handler (browser, mail program); the system's error message is passed on.
Result<void> open_uri_with_default_app(std::string const& uri);

// Opens a file or folder with its default application (a folder in the file manager).
Result<void> open_path_with_default_app(std::string const& path);

}
