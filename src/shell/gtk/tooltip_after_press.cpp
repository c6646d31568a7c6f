#include "shell/gtk/tooltip_after_press.hpp"

namespace quillforge {

namespace {

struct PointerAfterPress {
    bool resting = false;
    double x = 0;
    double y = 0;
};

PointerAfterPress& state(gpointer data)
{
    return *static_cast<PointerAfterPress*>(data);
}

gboolean on_press(GtkWidget*, GdkEventButton* event, gpointer data)
{
    state(data) = { true, event->x, event->y };
    return FALSE;
}

// A motion to the same point, which GTK can send around a press, is no move of the hand.
gboolean on_motion(GtkWidget*, GdkEventMotion* event, gpointer data)
{
    auto& pointer = state(data);
    if (event->x != pointer.x || event->y != pointer.y)
        pointer.resting = false;
    return FALSE;
}

// Run before the view's own handler, which would answer with the tool tip WebKit last gave it.
gboolean on_query_tooltip(GtkWidget* view, gint, gint, gboolean keyboard, GtkTooltip*, gpointer data)
{
    if (state(data).resting && !keyboard)
        g_signal_stop_emission_by_name(view, "query-tooltip");
    return FALSE;
}

}

void hide_tooltips_after_press(GtkWidget* view)
{
    auto* pointer = new PointerAfterPress;
    g_object_set_data_full(G_OBJECT(view), "quillforge-pointer-after-press", pointer,
        [](gpointer data) { delete static_cast<PointerAfterPress*>(data); });
    g_signal_connect(view, "button-press-event", G_CALLBACK(on_press), pointer);
    g_signal_connect(view, "motion-notify-event", G_CALLBACK(on_motion), pointer);
    g_signal_connect(view, "query-tooltip", G_CALLBACK(on_query_tooltip), pointer);
}

}
