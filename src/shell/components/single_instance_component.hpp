#pragma once

#include "shell/component.hpp"
#include "shell/single_instance/single_instance.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quillforge {

// "single-instance": the first process of a user runs; a later one hands its working directory and arguments to
// it and exits with status 0 while the application is being built, before any window exists.
class SingleInstanceComponent final : public Component {
public:
    // Called on a runtime worker for each later launch.
    using OnSecondInstance = std::function<void(App&, std::vector<std::string> const& args, std::string const& cwd)>;

    SingleInstanceComponent(std::vector<std::string> args, OnSecondInstance on_second_instance);

    std::string_view name() const override { return "single-instance"; }
    void initialize(App& app, Json const& settings) override;
    bool handle(BuiltinCall&) override { return false; }

private:
    std::vector<std::string> m_args;
    OnSecondInstance m_on_second_instance;
    std::unique_ptr<SingleInstance> m_guard;
};

}
