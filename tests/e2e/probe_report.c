// The menu probe's report (see menu_probe.c), one line per thing an end-to-end test waits on or checks:
//   menu: Cut|Copy|-|Select All                an open popup menu and its items
//   about-logo: 64x64                          an About dialog's logo, or "none"
//   window: mapped focused drawn | Title       a shown window that has a title: whether it is mapped, has the
//                                              keyboard and has been drawn since it was last mapped
//   chooser-folder: /path                      a file chooser's current folder, or "none"
//   chooser-location: focused completed | /p/  its location field while shown: whether it has the keyboard, and
//                                              whether the completion in the folder its text names has settled
//   pointer: grabbed                           "grabbed" while a grab holds the pointer (a window being moved)
//   context-menus: 3                           how many context menus the web view has offered so far
//   tooltip: Settings                          a shown tool tip and its text
#include "probe_report.h"

#include <glib/gstdio.h>
#include <gtk/gtk.h>
#include <string.h>

static GQuark drawn_quark;
static GQuark watched_quark;
static guint context_menus;

static gboolean count_context_menu(GSignalInvocationHint* hint, guint n_params, GValue const* params, gpointer data)
{
    (void)hint;
    (void)n_params;
    (void)params;
    (void)data;
    ++context_menus;
    return TRUE;
}

// Counted before the app's own handler runs, which may refuse the menu; the web view's class exists once the app
// has made one, which is before its first widget is mapped.
static void watch_context_menus(void)
{
    static gboolean watching;
    GType view = g_type_from_name("WebKitWebView");
    if (watching || !view || !g_type_class_peek(view))
        return;
    guint signal = g_signal_lookup("context-menu", view);
    if (signal)
        g_signal_add_emission_hook(signal, 0, count_context_menu, NULL, NULL);
    watching = TRUE;
}

static gboolean on_window_draw(GtkWidget* window, cairo_t* cr, gpointer data)
{
    (void)cr;
    (void)data;
    g_object_set_qdata(G_OBJECT(window), drawn_quark, GINT_TO_POINTER(1));
    return FALSE;
}

// GTK emits a widget's "draw" only while it has a handler, so each window gets one when it is first mapped.
static gboolean on_map(GSignalInvocationHint* hint, guint n_params, GValue const* params, gpointer data)
{
    (void)hint;
    (void)n_params;
    (void)data;
    GObject* widget = g_value_get_object(&params[0]);
    if (GTK_IS_WINDOW(widget)) {
        if (!g_object_get_qdata(widget, watched_quark)) {
            g_signal_connect(widget, "draw", G_CALLBACK(on_window_draw), NULL);
            g_object_set_qdata(widget, watched_quark, GINT_TO_POINTER(1));
        }
        g_object_set_qdata(widget, drawn_quark, NULL);
    }
    watch_context_menus();
    return TRUE;
}

void probe_report_watch(void)
{
    drawn_quark = g_quark_from_static_string("qf-probe-drawn");
    watched_quark = g_quark_from_static_string("qf-probe-watched");
    g_type_class_ref(GTK_TYPE_WIDGET);
    g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, on_map, NULL, NULL);
}

static void append_flag(GString* flags, gboolean on, char const* name)
{
    if (on)
        g_string_append_printf(flags, "%s%s", flags->len ? " " : "", name);
}

static void report_menu_item(GtkWidget* widget, gpointer data)
{
    GString* line = data;
    if (!GTK_IS_MENU_ITEM(widget) || !gtk_widget_get_visible(widget))
        return;
    char const* label = gtk_menu_item_get_label(GTK_MENU_ITEM(widget));
    g_string_append_printf(line, "%s%s", line->len ? "|" : "", GTK_IS_SEPARATOR_MENU_ITEM(widget) ? "-" : label ? label : "");
}

struct Search {
    char const* type_name;
    GtkWidget* found;
};

static void search_in(GtkWidget* widget, gpointer data)
{
    struct Search* search = data;
    if (search->found || !gtk_widget_get_mapped(widget))
        return;
    if (strcmp(G_OBJECT_TYPE_NAME(widget), search->type_name) == 0)
        search->found = widget;
    else if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), search_in, search);
}

// The location field is GTK's own entry inside the chooser. Its completion turns inline only once the folder it
// completes in has been read, and then inserts what it completes at once: "completed" means no text will come.
static void report_chooser(GString* out, GtkWidget* window)
{
    gchar* folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(window));
    g_string_append_printf(out, "chooser-folder: %s\n", folder ? folder : "none");
    g_free(folder);
    struct Search search = { "GtkFileChooserEntry", NULL };
    gtk_container_forall(GTK_CONTAINER(window), search_in, &search);
    if (!search.found)
        return;
    GtkEntry* entry = GTK_ENTRY(search.found);
    GtkEntryCompletion* completion = gtk_entry_get_completion(entry);
    GString* flags = g_string_new(NULL);
    append_flag(flags, gtk_widget_has_focus(search.found), "focused");
    append_flag(flags, completion && gtk_entry_completion_get_inline_completion(completion), "completed");
    g_string_append_printf(out, "chooser-location: %s | %s\n", flags->str, gtk_entry_get_text(entry));
    g_string_free(flags, TRUE);
}

static void report_window(GString* out, GtkWidget* window)
{
    if (strcmp(G_OBJECT_TYPE_NAME(window), "GtkTooltipWindow") == 0 && gtk_widget_get_mapped(window)) {
        struct Search search = { "GtkLabel", NULL };
        gtk_container_forall(GTK_CONTAINER(window), search_in, &search);
        g_string_append_printf(out, "tooltip: %s\n", search.found ? gtk_label_get_text(GTK_LABEL(search.found)) : "");
    }
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(window));
    if (child && GTK_IS_MENU(child)) {
        GString* line = g_string_new(NULL);
        gtk_container_foreach(GTK_CONTAINER(child), report_menu_item, line);
        g_string_append_printf(out, "menu: %s\n", line->str);
        g_string_free(line, TRUE);
    }
    if (GTK_IS_ABOUT_DIALOG(window)) {
        GdkPixbuf* logo = gtk_about_dialog_get_logo(GTK_ABOUT_DIALOG(window));
        if (logo)
            g_string_append_printf(out, "about-logo: %dx%d\n", gdk_pixbuf_get_width(logo), gdk_pixbuf_get_height(logo));
        else
            g_string_append(out, "about-logo: none\n");
    }
    char const* title = gtk_window_get_title(GTK_WINDOW(window));
    if (title && *title) {
        GString* flags = g_string_new(NULL);
        append_flag(flags, gtk_widget_get_mapped(window), "mapped");
        append_flag(flags, gtk_window_has_toplevel_focus(GTK_WINDOW(window)), "focused");
        append_flag(flags, g_object_get_qdata(G_OBJECT(window), drawn_quark) != NULL, "drawn");
        g_string_append_printf(out, "window: %s | %s\n", flags->str, title);
        g_string_free(flags, TRUE);
    }
    if (GTK_IS_FILE_CHOOSER(window))
        report_chooser(out, window);
}

// Written whole with a rename, so that the reader never sees half of it.
static void report(char const* path)
{
    GdkDisplay* display = gdk_display_get_default();
    // What the report calls drawn has then reached the X server, for a picture taken of the screen.
    gdk_display_sync(display);
    GString* out = g_string_new(NULL);
    GList* windows = gtk_window_list_toplevels();
    for (GList* it = windows; it; it = it->next) {
        if (gtk_widget_get_visible(it->data))
            report_window(out, it->data);
    }
    g_list_free(windows);
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
    g_string_append_printf(out, "pointer: %s\n", gdk_display_device_is_grabbed(display, pointer) ? "grabbed" : "free");
    g_string_append_printf(out, "context-menus: %u\n", context_menus);
    gchar* partial = g_strconcat(path, ".part", NULL);
    if (g_file_set_contents(partial, out->str, -1, NULL))
        g_rename(partial, path);
    g_free(partial);
    g_string_free(out, TRUE);
}

static gboolean write_report(gpointer path)
{
    report(path);
    return G_SOURCE_REMOVE;
}

// From an idle callback of the same priority as the line that asked for it, so one turn of the main loop later: a
// quit queued before the request runs in the same turn as that line at the latest, and ends the loop before the
// report is written. A test that waits for something not to happen waits for a report instead.
void probe_report_later(char const* path)
{
    g_idle_add_full(G_PRIORITY_DEFAULT, write_report, g_strdup(path), g_free);
}
