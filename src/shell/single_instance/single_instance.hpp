#pragma once

#include "base/error.hpp"
#include "base/unique_fd.hpp"
#include "shell/single_instance/hand_over.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace quillforge {

// Keeps one running instance per user. The first process holds a lock file beside the socket for its whole life
// and listens on the socket; a later process finds the lock taken, hands its working directory and arguments over
// the socket and ends. A socket left by a crashed instance is recognised by its free lock and replaced.
class SingleInstance {
public:
    using OnLaunch = std::function<void(SecondLaunch)>;
    using Spawn = std::function<void(std::function<void()>)>;

    // Answers the guard when this process becomes the running instance (later launches queue on the socket until
    // serve() is called), or null once `launch` was handed to the instance already running.
    static Result<std::unique_ptr<SingleInstance>> claim(std::filesystem::path socket_path, SecondLaunch const& launch);

    // Accepts later launches on a thread of its own, reading several at once, each given about a second to send
    // its message, and runs `on_launch` for each as a task of `spawn`; peers of another user are refused unread.
    // The listener is not itself a task of `spawn`, so that a runtime that waits for its tasks at shutdown is not
    // kept waiting for it.
    void serve(Spawn spawn, OnLaunch on_launch);

    // Ends the listener and waits for it; launches from here on are accepted by the system but never handed on.
    void stop_serving();

    // Stops serving, removes the socket and frees the lock, so a replacement process (a restart) may take over.
    ~SingleInstance();

    SingleInstance(SingleInstance const&) = delete;
    SingleInstance& operator=(SingleInstance const&) = delete;

private:
    SingleInstance(std::filesystem::path socket_path, UniqueFd lock, UniqueFd socket, UniqueFd stop_event);
    void listen(Spawn const& spawn, OnLaunch const& on_launch);

    std::filesystem::path m_socket_path;
    UniqueFd m_lock;
    UniqueFd m_socket;
    UniqueFd m_stop_event;
    std::thread m_listener;
};

}
