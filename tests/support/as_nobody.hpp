#pragma once

#include <functional>
#include <optional>
#include <string>

namespace quillforge::testing {

// Runs `body` in a forked child that has dropped root to the user nobody and answers the text it returns;
// none when the child could not drop privileges or did not finish. Root passes every permission check, so tests of
// refused access run their body this way.
std::optional<std::string> run_as_nobody(std::function<std::string()> const& body);

}
