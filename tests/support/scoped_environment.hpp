#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillforge::testing {

// Sets or clears environment variables for one test and puts the old values back afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment();
    ScopedEnvironment(ScopedEnvironment const&) = delete;
    ScopedEnvironment& operator=(ScopedEnvironment const&) = delete;

    // None clears the variable.
    void set(std::string const& name, std::optional<std::string> const& value);

    // Clears every variable by which a proxy could be chosen, so that a test's requests stay on loopback.
    void clear_proxies();

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

}
