#pragma once

#include "base/error.hpp"
#include "base/json.hpp"
#include "shell/updater/minisign.hpp"

#include <string>
#include <vector>

namespace quillforge::updater {

// The updater's object of the application configuration: {"endpoints": [feed URL, ...], "pubkey": base64 key file}.
struct UpdaterSettings {
    std::vector<std::string> endpoints;
    MinisignPublicKey public_key;
};

// The configuration is compiled in, so a failure here is the build's fault; the caller treats it as fatal.
Result<UpdaterSettings> read_updater_settings(Json const& object);

}
