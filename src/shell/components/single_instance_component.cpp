/*
 * Decides at start whether this process is the running instance by claiming a socket named by the
 * identifier; when another process already holds it, this launch is handed over and the process
 * exits. The running instance's guard then serves later launches on runtime workers until stop.
 */
#include "shell/components/single_instance_component.hpp"

#include "shell/app.hpp"
#include "shell/single_instance/socket_path.hpp"

#include <cstdio>
#include <cstdlib>

namespace quillforge {

namespace {

// _Exit skips atexit handlers and static destructors, so stderr is flushed by hand first.
[[noreturn]] void fail_to_run(Error const& error)
{
    std::fprintf(stderr, "error while running the application: %s\n", error.message.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

}

std::unique_ptr<SingleInstance> SingleInstanceComponent::claim_or_hand_over(
    std::string_view identifier, std::vector<std::string> const& args)
{
    auto socket_path = single_instance_socket_path(identifier);
    if (!socket_path)
        fail_to_run(socket_path.error());
    auto claimed = SingleInstance::claim(*socket_path, this_launch(args));
    if (!claimed)
        fail_to_run(claimed.error());
    // The claim succeeded but returned no guard: another instance has taken the launch.
    if (!*claimed) {
        // Handed over: nothing of this process is needed any more, and nothing of it should show.
        std::fflush(stdout);
        std::_Exit(0);
    }
    return std::move(*claimed);
}

SingleInstanceComponent::SingleInstanceComponent(std::unique_ptr<SingleInstance> guard, OnSecondInstance on_second_instance)
    : m_on_second_instance(std::move(on_second_instance))
    , m_guard(std::move(guard))
{
}

void SingleInstanceComponent::initialize(App& app, Json const&)
{
    m_guard->serve([&app](std::function<void()> task) { app.runtime().spawn(std::move(task)); },
        [&app, on_second_instance = m_on_second_instance](SecondLaunch launch) {
            on_second_instance(app, launch.args, launch.cwd);
        });
}

void SingleInstanceComponent::stop() { m_guard->stop_serving(); }

}
