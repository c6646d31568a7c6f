#pragma once

#include <functional>
#include <memory>
#include <string>

namespace quillforge {

class App;
class Window;
struct WindowConfig;

// The event loop and windows of one platform.
class Backend {
public:
    virtual ~Backend() = default;

    // Runs the loop on the calling (main) thread; `on_ready` runs once inside it. Answers the code given to quit().
    virtual int run(std::function<void()> on_ready) = 0;
    virtual void quit(int code) = 0;

    // Runs `task` on the main thread; callable from any thread.
    virtual void post(std::function<void()> task) = 0;
    virtual bool on_main_thread() const = 0;

    virtual std::unique_ptr<Window> create_window(App& app, WindowConfig const& config) = 0;
};

struct BackendOptions {
    // Names the web view's data folders.
    std::string identifier;
    bool automation = false;
};

// Every back end declares `make_backend` of this type in its own header; the build chooses which one is linked.
using BackendFactory = std::function<std::unique_ptr<Backend>(BackendOptions)>;

}
