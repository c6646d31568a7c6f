#pragma once

#include "shell/component.hpp"
#include "shell/single_instance/single_instance.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quillforge {

// "single-instance": the first process of a user runs; a later one hands its working directory and arguments to
// it and exits with status 0 before any GUI library is started, so that it needs no display.
class SingleInstanceComponent final : public Component {
public:
    // Called on a runtime worker for each later launch.
    using OnSecondInstance = std::function<void(App&, std::vector<std::string> const& args, std::string const& cwd)>;

    // The guard of the running instance, or, when another instance runs, the hand-over of `args` and the end of
    // this process with status 0. A failure ends the process with status 1.
    static std::unique_ptr<SingleInstance> claim_or_hand_over(std::string_view identifier, std::vector<std::string> const& args);

    SingleInstanceComponent(std::unique_ptr<SingleInstance> guard, OnSecondInstance on_second_instance);

    std::string_view name() const override { return "single-instance"; }
    void initialize(App& app, Json const& settings) override;
    // The listener hands each launch to the runtime, so it ends before the runtime does.
    void stop() override;

private:
    OnSecondInstance m_on_second_instance;
    std::unique_ptr<SingleInstance> m_guard;
};

}
