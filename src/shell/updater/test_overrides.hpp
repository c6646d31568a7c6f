#pragma once

#include "base/json.hpp"

#include <string>

namespace quillforge::updater {

// Test builds (CMake option QF_UPDATER_TEST_OVERRIDES) let a test run point the updater at its own feed, signing key
// and certificate authority through the environment. In other builds this does nothing and names no variable, so
// that nobody can redirect a released program's updates.
void apply_test_overrides(Json& updater_settings, std::string& roots);

}
