#pragma once

#include "base/json.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace quillforge {

using EventId = std::uint32_t;
using NativeEventHandler = std::function<void(Json const& payload)>;

// Who listens to which named event: page subscriptions (by window label) and native handlers. Main thread only.
class EventRegistry {
public:
    EventId listen_page(std::string window_label, std::string event);
    EventId listen_native(std::string event, NativeEventHandler handler);
    void unlisten(EventId id);

    // Labels of the windows with at least one subscription to `event`, each once.
    std::vector<std::string> page_targets(std::string const& event) const;
    std::vector<NativeEventHandler> native_handlers(std::string const& event) const;

private:
    struct Listener {
        std::string event;
        std::string window_label;
        NativeEventHandler handler;
    };
    std::map<EventId, Listener> m_listeners;
    EventId m_next_id = 1;
};

// The script that hands an event to a page's bridge.
std::string page_event_script(std::string const& event, Json const& payload);

}
