/*
 * Stores page and native listeners in one id-ordered map, told apart by whether a handler is set,
 * and answers who listens to an event; page_event_script writes the JavaScript that delivers an
 * event to a page.
 */
#include "shell/events.hpp"

#include <algorithm>

namespace quillforge {

EventId EventRegistry::listen_page(std::string window_label, std::string event)
{
    // Ids start at 1 and grow by one per listen, shared by both kinds.
    auto id = m_next_id++;
    m_listeners.emplace(id, Listener { std::move(event), std::move(window_label), nullptr });
    return id;
}

EventId EventRegistry::listen_native(std::string event, NativeEventHandler handler)
{
    auto id = m_next_id++;
    m_listeners.emplace(id, Listener { std::move(event), {}, std::move(handler) });
    return id;
}

// An unknown or already removed id is ignored.
void EventRegistry::unlisten(EventId id) { m_listeners.erase(id); }

std::vector<std::string> EventRegistry::page_targets(std::string const& event) const
{
    std::vector<std::string> labels;
    for (auto const& [id, listener] : m_listeners) {
        // A window with two subscriptions is listed once, e.g. labels main, main give [main].
        if (listener.event == event && !listener.handler && std::ranges::find(labels, listener.window_label) == labels.end())
            labels.push_back(listener.window_label);
    }
    return labels;
}

std::vector<NativeEventHandler> EventRegistry::native_handlers(std::string const& event) const
{
    std::vector<NativeEventHandler> handlers;
    for (auto const& [id, listener] : m_listeners) {
        if (listener.event == event && listener.handler)
            handlers.push_back(listener.handler);
    }
    return handlers;
}

std::string page_event_script(std::string const& event, Json const& payload)
{
    // The call is guarded, so a page without the bridge ignores the event.
    std::string script = "window.__shell&&window.__shell.emit(";
    append_json_string(script, event);
    script += ',';
    append_json(script, payload);
    script += ')';
    return script;
}

}
