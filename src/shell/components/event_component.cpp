/*
 * Serves the event component's commands: page subscriptions are registered under the calling
 * window's label, and events a page sends go through the App, either to all listeners or to one
 * target window.
 */
#include "shell/components/event_component.hpp"

#include "shell/app.hpp"

namespace quillforge {

namespace {

void listen(BuiltinCall& call, std::string event)
{
    // The new listener's id is answered as a JSON number, the id that unlisten takes.
    call.responder.resolve_json(std::to_string(call.app.events().listen_page(call.window.label(), std::move(event))));
}

// The event name is read but not used; a missing id removes nothing and still resolves.
void unlisten(BuiltinCall& call, std::string, std::optional<std::uint64_t> id)
{
    if (id)
        call.app.events().unlisten(static_cast<EventId>(*id));
    call.responder.resolve_json("null");
}

void emit(BuiltinCall& call, std::string event, Json payload)
{
    call.app.emit(std::move(event), std::move(payload));
    call.responder.resolve_json("null");
}

void emit_to(BuiltinCall& call, std::string event, std::optional<std::string> target, Json payload)
{
    // Without a target the event goes back to the calling window.
    call.app.emit_to(target.value_or(call.window.label()), std::move(event), std::move(payload));
    call.responder.resolve_json("null");
}

constexpr ArgDescription event_arg { "event" };
// The payload may be left out.
constexpr ArgDescription payload_arg { "payload", ArgKind::Any, optional_arg };

}

std::span<BuiltinCommand const> EventComponent::commands() const
{
    static constexpr BuiltinCommand rows[] {
        builtin_command<listen>("listen", { event_arg }),
        builtin_command<unlisten>("unlisten", { event_arg, { "eventId", ArgKind::Unsigned, lenient_arg } }),
        builtin_command<emit>("emit", { event_arg, payload_arg }),
        builtin_command<emit_to>("emit_to", { event_arg, { "target", ArgKind::Text, lenient_arg }, payload_arg }),
    };
    return rows;
}

}
