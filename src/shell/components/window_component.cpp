/*
 * Builds the window component's command table from small adapters: act runs a no-argument Window
 * method, query answers a bool method's result, constant answers a fixed bool, and the getters
 * turn title, sizes, positions, scale and theme into JSON. on_window picks the target window and
 * sends the answer as JSON text.
 */
#include "shell/components/window_component.hpp"

#include "shell/app.hpp"
#include "shell/injected_scripts.hpp"

namespace quillforge {

namespace {

// What a command does to its window, and the answer.
using Action = Json (*)(Window&);

// Answers Json(), which is JSON null, once the operation has run.
template<void (Window::*Operation)()>
Json act(Window& window)
{
    (window.*Operation)();
    return Json();
}

template<bool (Window::*Query)() const>
Json query(Window& window)
{
    return Json((window.*Query)());
}

template<bool Value>
Json constant(Window&)
{
    return Json(Value);
}

// A size becomes an object, e.g. 800 by 600 gives {"width":800,"height":600}; positions are the
// same with x and y.
Json size_json(PixelSize size) { return Json { { "width", size.width }, { "height", size.height } }; }
Json position_json(PixelPosition position) { return Json { { "x", position.x }, { "y", position.y } }; }

Json title(Window& w) { return Json(w.title()); }
Json inner_size(Window& w) { return size_json(w.inner_size()); }
Json outer_size(Window& w) { return size_json(w.outer_size()); }
Json inner_position(Window& w) { return position_json(w.inner_position()); }
Json outer_position(Window& w) { return position_json(w.outer_position()); }
Json scale_factor(Window& w) { return Json(w.scale_factor()); }
Json theme(Window& w)
{
    auto chosen = w.theme();
    // No chosen theme answers JSON null.
    return chosen ? Json(*chosen) : Json();
}

// Acts on the window named by a text label, else on the calling one.
template<Action Do>
void on_window(BuiltinCall& call, std::optional<std::string> label)
{
    Window* target = label ? call.app.window(*label) : &call.window;
    // Only reachable with a label, since the calling window's address is never null; the refusal
    // names that label.
    if (!target)
        return call.responder.reject(fmt::format("window not found: {}", *label));
    call.responder.resolve_json(to_json_text(Do(*target)));
}

// A missing label means the calling window.
constexpr ArgDescription label_arg { "label", ArgKind::Text, lenient_arg };

template<Action Do>
consteval BuiltinCommand window_command(std::string_view name)
{
    // Every window command takes the same single argument, the label.
    return builtin_command<on_window<Do>>(name, { label_arg });
}

}

std::vector<std::string> WindowComponent::page_scripts() const { return { std::string(drag_region_source()) }; }

std::span<BuiltinCommand const> WindowComponent::commands() const
{
    static constexpr BuiltinCommand rows[] {
        window_command<act<&Window::show>>("show"),
        window_command<act<&Window::set_focus>>("set_focus"),
        window_command<act<&Window::start_dragging>>("start_dragging"),
        window_command<act<&Window::toggle_maximize>>("internal_toggle_maximize"),
        window_command<query<&Window::is_visible>>("is_visible"),
        window_command<query<&Window::is_focused>>("is_focused"),
        window_command<query<&Window::is_maximized>>("is_maximized"),
        window_command<query<&Window::is_minimized>>("is_minimized"),
        window_command<query<&Window::is_fullscreen>>("is_fullscreen"),
        window_command<query<&Window::is_decorated>>("is_decorated"),
        window_command<query<&Window::is_resizable>>("is_resizable"),
        // Every window of ours can be maximized, minimized and closed, and none stays on top.
        window_command<constant<true>>("is_maximizable"),
        window_command<constant<true>>("is_minimizable"),
        window_command<constant<true>>("is_closable"),
        window_command<constant<true>>("is_enabled"),
        window_command<constant<false>>("is_always_on_top"),
        window_command<title>("title"),
        window_command<inner_size>("inner_size"),
        window_command<outer_size>("outer_size"),
        window_command<inner_position>("inner_position"),
        window_command<outer_position>("outer_position"),
        window_command<scale_factor>("scale_factor"),
        window_command<theme>("theme"),
    };
    return rows;
}

}
