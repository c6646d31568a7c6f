#include "shell/gtk/press_ordered_keys.hpp"

#include "shell/injected_scripts.hpp"

namespace quillforge {

namespace {

constexpr char const* press_seen_channel = "__pressSeen";
// Round trips the page answers without taking a press before held keys go on: more than the mouse events WebKit
// can have queued ahead of a press (the one the page is on, a pointer move, a release and a press of a double click).
constexpr int round_trips_before_giving_up = 4;

}

PressOrderedKeys::PressOrderedKeys(WebKitWebView* view, WebKitUserContentManager* content_manager)
    : m_view(view)
    , m_content_manager(content_manager)
    , m_round_trips(g_cancellable_new())
{
    auto source = press_seen_source();
    auto* script = webkit_user_script_new(std::string(source).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content_manager, script);
    webkit_user_script_unref(script);
    webkit_user_content_manager_register_script_message_handler(content_manager, press_seen_channel);
    g_signal_connect(content_manager, "script-message-received::__pressSeen", G_CALLBACK(on_press_seen), this);
    g_signal_connect(view, "button-press-event", G_CALLBACK(on_press), this);
    g_signal_connect(view, "key-press-event", G_CALLBACK(on_key), this);
    g_signal_connect(view, "key-release-event", G_CALLBACK(on_key), this);
}

PressOrderedKeys::~PressOrderedKeys()
{
    g_cancellable_cancel(m_round_trips);
    g_object_unref(m_round_trips);
    g_signal_handlers_disconnect_by_data(m_view, this);
    g_signal_handlers_disconnect_by_data(m_content_manager, this);
}

gboolean PressOrderedKeys::on_press(GtkWidget*, GdkEventButton* event, gpointer self)
{
    // GTK adds a double (and triple) press after the second press itself; WebKit makes no event of its own for it.
    if (event->type == GDK_BUTTON_PRESS)
        ++static_cast<PressOrderedKeys*>(self)->m_presses;
    return FALSE;
}

gboolean PressOrderedKeys::on_key(GtkWidget*, GdkEventKey* event, gpointer self)
{
    auto& keys = *static_cast<PressOrderedKeys*>(self);
    if (keys.m_replaying || (keys.m_presses_taken == keys.m_presses && keys.m_held.empty()))
        return FALSE;
    keys.m_held.push_back({ std::unique_ptr<GdkEvent, EventFree>(gdk_event_copy(reinterpret_cast<GdkEvent*>(event))),
        keys.m_presses });
    keys.ask_round_trip();
    return TRUE;
}

void PressOrderedKeys::on_press_seen(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer self)
{
    auto& keys = *static_cast<PressOrderedKeys*>(self);
    // Every press the page takes passed the view first; the count never runs ahead of the presses.
    if (keys.m_presses_taken == keys.m_presses)
        return;
    ++keys.m_presses_taken;
    keys.m_round_trips_without_press = 0;
    keys.let_keys_go();
}

void PressOrderedKeys::ask_round_trip()
{
    if (m_round_trip_pending)
        return;
    m_round_trip_pending = true;
    webkit_web_view_evaluate_javascript(m_view, "0", -1, nullptr, nullptr, m_round_trips, on_round_trip, this);
}

void PressOrderedKeys::on_round_trip(GObject* view, GAsyncResult* result, gpointer self)
{
    GError* error = nullptr;
    auto* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
    if (value)
        g_object_unref(value);
    if (error) {
        bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
        g_error_free(error);
        if (cancelled)
            return;
    }
    auto& keys = *static_cast<PressOrderedKeys*>(self);
    keys.m_round_trip_pending = false;
    if (keys.m_held.empty())
        return;
    if (++keys.m_round_trips_without_press < round_trips_before_giving_up)
        return keys.ask_round_trip();
    keys.m_presses_taken = keys.m_presses;
    keys.m_round_trips_without_press = 0;
    keys.let_keys_go();
}

void PressOrderedKeys::let_keys_go()
{
    m_replaying = true;
    while (!m_held.empty() && m_held.front().presses_before <= m_presses_taken) {
        auto event = std::move(m_held.front().event);
        m_held.pop_front();
        gtk_widget_event(GTK_WIDGET(m_view), event.get());
    }
    m_replaying = false;
    if (!m_held.empty())
        ask_round_trip();
}

}
