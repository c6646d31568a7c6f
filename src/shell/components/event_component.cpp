#include "shell/components/event_component.hpp"

#include "shell/app.hpp"

#include <algorithm>

namespace quillforge {

namespace {

std::optional<std::string> text_arg(Json const& args, char const* key)
{
    auto it = args.find(key);
    if (it == args.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

Json payload_arg(Json const& args)
{
    auto it = args.find("payload");
    return it == args.end() ? Json() : *it;
}

}

bool EventComponent::handle(BuiltinCall& call)
{
    static constexpr std::string_view commands[] = { "listen", "unlisten", "emit", "emit_to" };
    if (std::ranges::find(commands, call.command) == std::end(commands))
        return false;
    auto& app = call.app;
    auto event = text_arg(call.args, "event");
    if (!event) {
        call.responder.reject(fmt::format("invalid args `event` for command `plugin:event|{}`: expected a text", call.command));
        return true;
    }
    if (call.command == "listen") {
        call.responder.resolve_json(std::to_string(app.events().listen_page(call.window.label(), *event)));
        return true;
    }
    if (call.command == "unlisten") {
        auto id = call.args.find("eventId");
        if (id != call.args.end() && id->is_number_unsigned())
            app.events().unlisten(id->get<EventId>());
    } else if (call.command == "emit") {
        app.emit(*event, payload_arg(call.args));
    } else {
        app.emit_to(text_arg(call.args, "target").value_or(call.window.label()), *event, payload_arg(call.args));
    }
    call.responder.resolve_json("null");
    return true;
}

}
