#pragma once

#include "shell/menu.hpp"

#include <functional>
#include <optional>
#include <string>

namespace quillforge {

struct PixelSize {
    int width = 0;
    int height = 0;
};

struct PixelPosition {
    int x = 0;
    int y = 0;
};

// A native window with its web view. Main thread only.
class Window {
public:
    virtual ~Window() = default;

    virtual std::string const& label() const = 0;

    virtual void show() = 0;
    virtual void set_focus() = 0;
    virtual void unminimize() = 0;
    // Moves the window with the pointer from the press that is in progress.
    virtual void start_dragging() = 0;
    virtual void toggle_maximize() = 0;

    virtual bool is_visible() const = 0;
    virtual bool is_focused() const = 0;
    virtual bool is_maximized() const = 0;
    virtual bool is_minimized() const = 0;
    virtual bool is_fullscreen() const = 0;
    virtual bool is_decorated() const = 0;
    virtual bool is_resizable() const = 0;
    virtual std::string title() const = 0;
    virtual PixelSize inner_size() const = 0;
    virtual PixelSize outer_size() const = 0;
    virtual PixelPosition inner_position() const = 0;
    virtual PixelPosition outer_position() const = 0;
    virtual double scale_factor() const = 0;
    // "light" or "dark" when the system says so.
    virtual std::optional<std::string> theme() const = 0;

    // Shows `menu` as this window's menu bar in place of an earlier one; custom items go to the menu-event hooks.
    virtual void set_menu(Menu const& menu) = 0;

    // Runs a script in the page's top frame; nothing waits for it.
    virtual void run_script(std::string const& script) = 0;
    // Runs a script in the page's top frame and hands `done` whether it answered true. A closed window answers false
    // at once; a page that never finishes the script (hung) never answers.
    virtual void ask_script(std::string const& script, std::function<void(bool)> done) = 0;
};

}
