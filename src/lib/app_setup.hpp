#pragma once

#include "shell/app.hpp"

namespace quillforge {

class DeepLinkState;

// Runs once when the event loop is ready and window "main" exists; links that arrive from then on go to `deep_links`.
Result<void> app_setup(App& app, DeepLinkState& deep_links);

}
