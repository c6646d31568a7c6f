// A GTK module for end-to-end tests (loaded with GTK_MODULES): activates menu items of the app under test by their
// title, one per line written to the FIFO named by QF_MENU_PROBE_FIFO, as a click on the item would. A submenu's
// title opens that submenu with its first item selected, as its mnemonic key would. Two lines are commands instead:
// ":close" closes the main window as its close button does (no window manager runs under Xvfb to draw one), and
// ":report PATH" writes to PATH what the app shows that the page cannot see (probe_report.c).
#include "probe_report.h"

#include <fcntl.h>
#include <gtk/gtk.h>
#include <string.h>

static gboolean activate_in(GtkWidget* widget, char const* title);

static void visit(GtkWidget* widget, gpointer data)
{
    char const** title = data;
    if (*title && activate_in(widget, *title))
        *title = NULL;
}

static gboolean activate_in(GtkWidget* widget, char const* title)
{
    if (GTK_IS_MENU_ITEM(widget)) {
        char const* label = gtk_menu_item_get_label(GTK_MENU_ITEM(widget));
        GtkWidget* submenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(widget));
        if (label && strcmp(label, title) == 0) {
            if (submenu)
                gtk_widget_mnemonic_activate(widget, FALSE);
            else
                gtk_menu_item_activate(GTK_MENU_ITEM(widget));
            return TRUE;
        }
        if (submenu && activate_in(submenu, title))
            return TRUE;
    }
    if (GTK_IS_CONTAINER(widget)) {
        char const* pending = title;
        gtk_container_forall(GTK_CONTAINER(widget), visit, &pending);
        return pending == NULL;
    }
    return FALSE;
}

static void close_main_window(void)
{
    GList* windows = gtk_window_list_toplevels();
    for (GList* it = windows; it; it = it->next) {
        GtkWindow* window = it->data;
        if (gtk_window_get_window_type(window) == GTK_WINDOW_TOPLEVEL && !gtk_window_get_transient_for(window)
            && gtk_widget_get_visible(GTK_WIDGET(window))) {
            gtk_window_close(window);
            break;
        }
    }
    g_list_free(windows);
}

static gboolean on_line(GIOChannel* channel, GIOCondition condition, gpointer data)
{
    (void)condition;
    (void)data;
    char* line = NULL;
    while (g_io_channel_read_line(channel, &line, NULL, NULL, NULL) == G_IO_STATUS_NORMAL && line) {
        g_strchomp(line);
        if (strcmp(line, ":close") == 0) {
            close_main_window();
            g_free(line);
            line = NULL;
            continue;
        }
        if (g_str_has_prefix(line, ":report ")) {
            probe_report_later(line + strlen(":report "));
            g_free(line);
            line = NULL;
            continue;
        }
        GList* windows = gtk_window_list_toplevels();
        gboolean found = FALSE;
        for (GList* it = windows; it && !found; it = it->next)
            found = activate_in(GTK_WIDGET(it->data), line);
        g_list_free(windows);
        if (!found)
            g_printerr("menu probe: no item \"%s\"\n", line);
        g_free(line);
        line = NULL;
    }
    return G_SOURCE_CONTINUE;
}

G_MODULE_EXPORT void gtk_module_init(gint* argc, gchar*** argv)
{
    (void)argc;
    (void)argv;
    // WebKit's helper processes inherit GTK_MODULES too; only the app itself may take lines from the FIFO.
    char const* fifo = g_getenv("QF_MENU_PROBE_FIFO");
    gchar* exe = g_file_read_link("/proc/self/exe", NULL);
    gchar* program = exe ? g_path_get_basename(exe) : g_strdup("");
    gboolean is_app = strcmp(program, "quillforge") == 0;
    g_free(program);
    g_free(exe);
    if (!fifo || !is_app)
        return;
    // Read and write, so the FIFO always has a writer and never reports a hang-up between two test writes.
    int fd = open(fifo, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    probe_report_watch();
    GIOChannel* channel = g_io_channel_unix_new(fd);
    g_io_channel_set_flags(channel, G_IO_FLAG_NONBLOCK, NULL);
    g_io_add_watch(channel, G_IO_IN, on_line, NULL);
}
