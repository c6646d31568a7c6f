/*
 * Test doubles for the shell's Window and Backend that need no display. FakeBackend runs the ready
 * callback and every posted task at once on the calling thread, reports that it is on the main
 * thread, and creates FakeWindows. Each FakeWindow answers queries with fixed values and records
 * actions, scripts and unanswered asked scripts in public vectors that tests read directly.
 */
#pragma once

#include "shell/app.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillforge {

// A window that records what is done to it, for tests of the shell without a display.
class FakeWindow final : public Window {
public:
    explicit FakeWindow(std::string label)
        : m_label(std::move(label))
    {
    }
    std::string const& label() const override { return m_label; }
    void show() override { actions.push_back("show"); }
    void set_focus() override { actions.push_back("focus"); }
    // Unlike the other actions, unminimize records nothing.
    void unminimize() override { }
    void start_dragging() override { actions.push_back("drag"); }
    void toggle_maximize() override { actions.push_back("maximize"); }
    bool is_visible() const override { return true; }
    bool is_focused() const override { return false; }
    bool is_maximized() const override { return false; }
    bool is_minimized() const override { return false; }
    bool is_fullscreen() const override { return false; }
    bool is_decorated() const override { return true; }
    bool is_resizable() const override { return true; }
    std::string title() const override { return "Quillforge"; }
    // The fixed 1280 by 720 size is what the inner_size command reports in the tests.
    PixelSize inner_size() const override { return { 1280, 720 }; }
    PixelSize outer_size() const override { return { 1280, 720 }; }
    PixelPosition inner_position() const override { return {}; }
    PixelPosition outer_position() const override { return {}; }
    double scale_factor() const override { return 1; }
    std::optional<std::string> theme() const override { return std::nullopt; }
    void set_menu(Menu const&) override { actions.push_back("menu"); }
    void run_script(std::string const& script) override { scripts.push_back(script); }
    // Keeps the callback without calling it. A test answers the script later by invoking the
    // stored function.
    void ask_script(std::string const& script, std::function<void(bool)> done) override
    {
        scripts.push_back(script);
        questions.push_back(std::move(done));
    }

    std::vector<std::string> actions;
    std::vector<std::string> scripts;
    // What each asked script is waiting to be answered with.
    std::vector<std::function<void(bool)>> questions;

private:
    std::string m_label;
};

// Runs everything at once on the calling thread; the loop "ends" as soon as it is ready.
class FakeBackend final : public Backend {
public:
    // Returns the code as it stands after on_ready, so a quit made during on_ready decides the
    // returned value.
    int run(std::function<void()> on_ready) override
    {
        on_ready();
        return code;
    }
    // Stops nothing: it keeps the last exit code and counts the calls.
    void quit(int exit_code) override
    {
        code = exit_code;
        ++quits;
    }
    // The task runs before post returns, so posted work finishes inside the caller's own call.
    void post(std::function<void()> task) override { task(); }
    bool on_main_thread() const override { return true; }
    std::unique_ptr<Window> create_window(App&, WindowConfig const& config) override
    {
        return std::make_unique<FakeWindow>(config.label);
    }
    int code = 0;
    int quits = 0;
};

}
