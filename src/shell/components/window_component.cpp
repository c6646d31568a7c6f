#include "shell/components/window_component.hpp"

#include "shell/app.hpp"
#include "shell/injected_scripts.hpp"

#include <functional>
#include <map>

namespace quillforge {

namespace {

Json size_json(PixelSize size) { return Json { { "width", size.width }, { "height", size.height } }; }
Json position_json(PixelPosition position) { return Json { { "x", position.x }, { "y", position.y } }; }

using Action = std::function<Json(Window&)>;

Action act(void (Window::*operation)())
{
    return [operation](Window& window) {
        (window.*operation)();
        return Json();
    };
}

Action query(bool (Window::*operation)() const)
{
    return [operation](Window& window) { return Json((window.*operation)()); };
}

Action constant(bool value)
{
    return [value](Window&) { return Json(value); };
}

std::map<std::string_view, Action> const& actions()
{
    static std::map<std::string_view, Action> const table {
        { "show", act(&Window::show) },
        { "set_focus", act(&Window::set_focus) },
        { "start_dragging", act(&Window::start_dragging) },
        { "internal_toggle_maximize", act(&Window::toggle_maximize) },
        { "is_visible", query(&Window::is_visible) },
        { "is_focused", query(&Window::is_focused) },
        { "is_maximized", query(&Window::is_maximized) },
        { "is_minimized", query(&Window::is_minimized) },
        { "is_fullscreen", query(&Window::is_fullscreen) },
        { "is_decorated", query(&Window::is_decorated) },
        { "is_resizable", query(&Window::is_resizable) },
        // Every window of ours can be maximized, minimized and closed, and none stays on top.
        { "is_maximizable", constant(true) },
        { "is_minimizable", constant(true) },
        { "is_closable", constant(true) },
        { "is_enabled", constant(true) },
        { "is_always_on_top", constant(false) },
        { "title", [](Window& w) { return Json(w.title()); } },
        { "inner_size", [](Window& w) { return size_json(w.inner_size()); } },
        { "outer_size", [](Window& w) { return size_json(w.outer_size()); } },
        { "inner_position", [](Window& w) { return position_json(w.inner_position()); } },
        { "outer_position", [](Window& w) { return position_json(w.outer_position()); } },
        { "scale_factor", [](Window& w) { return Json(w.scale_factor()); } },
        { "theme", [](Window& w) {
             auto theme = w.theme();
             return theme ? Json(*theme) : Json();
         } },
    };
    return table;
}

}

std::vector<std::string> WindowComponent::page_scripts() const { return { std::string(drag_region_source()) }; }

bool WindowComponent::handle(BuiltinCall& call)
{
    auto action = actions().find(call.command);
    if (action == actions().end())
        return false;
    auto label = call.args.find("label");
    Window* target = &call.window;
    if (label != call.args.end() && label->is_string())
        target = call.app.window(label->get<std::string>());
    if (!target) {
        call.responder.reject(fmt::format("window not found: {}", label->get<std::string>()));
        return true;
    }
    call.responder.resolve_json(to_json_text(action->second(*target)));
    return true;
}

}
