#pragma once

#include <deque>
#include <gtk/gtk.h>
#include <memory>
#include <webkit2/webkit2.h>

namespace quillforge {

// Keys typed on a web view after a button press reach its page after that press.
//
// WebKit hands a view's mouse events to the page one at a time, each once the page has taken the one before, but its
// key events apart from them. While the page is busy (a long task, a loaded machine), a click and the keys typed
// right after it are queued apart, and the keys reach the page first: they go to whatever had the focus before the
// click, and a letter meant for the text area that was clicked is lost. So after a press on the view, its key events
// wait here until the page says it has taken that press (scripts/press_seen.js), then go on in their order. A press the
// page never takes as one (a button it has no event for, a page still loading) lets them go once the page has
// answered a few round trips without taking a press: each round trip lets WebKit hand on at least one more of the
// mouse events queued ahead, and none is answered while the page is still busy.
class PressOrderedKeys {
public:
    PressOrderedKeys(WebKitWebView* view, WebKitUserContentManager* content_manager);
    ~PressOrderedKeys();
    PressOrderedKeys(PressOrderedKeys const&) = delete;
    PressOrderedKeys& operator=(PressOrderedKeys const&) = delete;

private:
    struct EventFree {
        void operator()(GdkEvent* event) const { gdk_event_free(event); }
    };

    static gboolean on_press(GtkWidget*, GdkEventButton* event, gpointer self);
    static gboolean on_key(GtkWidget*, GdkEventKey* event, gpointer self);
    static void on_press_seen(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer self);
    static void on_round_trip(GObject* view, GAsyncResult* result, gpointer self);

    void ask_round_trip();
    // Hands on, in their order, the held keys typed after no more presses than the page has taken.
    void let_keys_go();

    WebKitWebView* m_view;
    WebKitUserContentManager* m_content_manager;
    // Cancelled with this object: a round trip answered after it must not reach it.
    GCancellable* m_round_trips;
    // Presses on the view, and how many of them the page has taken (or is taken to have, once it gave no sign).
    unsigned long m_presses = 0;
    unsigned long m_presses_taken = 0;
    bool m_round_trip_pending = false;
    int m_round_trips_without_press = 0;
    bool m_replaying = false;
    struct HeldKey {
        std::unique_ptr<GdkEvent, EventFree> event;
        unsigned long presses_before;
    };
    std::deque<HeldKey> m_held;
};

}
