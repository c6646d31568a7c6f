/*
 * Builds a GTK toplevel window around a WebKit web view that loads a page under page_origin, runs
 * the app's page scripts in it, and passes each message posted on the bridge channel to
 * App::handle_page_call, whose answer returns to the page through a PendingReply on the main
 * thread. Navigation away from the origin is refused, and some user-chosen links go to the default
 * app instead. The GTK objects live in Widgets, held by m_widgets, and every public operation goes
 * through when_open. Once release_widgets has taken them (on destroy or in the destructor),
 * operations do nothing and queries answer defaults. Closing also cancels pending script
 * evaluations, disconnects this object's handlers and reports the label to the App from an idle
 * callback.
 */
#include "shell/gtk/web_window.hpp"

#include "shell/app.hpp"
#include "shell/gtk/context_menu.hpp"
#include "shell/gtk/gobject_ptr.hpp"
#include "shell/gtk/menu_bar.hpp"
#include "shell/gtk/tooltip_after_press.hpp"
#include "shell/page_address.hpp"
#include "shell/page_message.hpp"
#include "shell/platform/opener.hpp"

#include <fmt/format.h>

namespace quillforge {

namespace {

// Must match the detail of the signal connected in the constructor
// ("script-message-with-reply-received::__shell"), or no message arrives.
constexpr char const* bridge_channel = "__shell";

// Scales each 0–255 channel to GDK's 0–1 range, e.g. 255 gives 1.0 and 51 gives 0.2.
GdkRGBA rgba(Color color)
{
    return { color.red / 255.0, color.green / 255.0, color.blue / 255.0, color.alpha / 255.0 };
}

void paint_background(GtkWidget* window, Color color)
{
    // CSS rgba() takes the colour channels as 0–255 but alpha as a fraction, so only alpha is
    // divided: an alpha of 255 becomes 1.
    auto css = fmt::format("window {{ background-color: rgba({},{},{},{}); }}", color.red, color.green, color.blue,
        color.alpha / 255.0);
    auto provider = GObjectPtr<GtkCssProvider>::adopt(gtk_css_provider_new());
    gtk_css_provider_load_from_data(provider.get(), css.c_str(), -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(window), GTK_STYLE_PROVIDER(provider.get()),
        GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

void set_icon(GtkWindow* window, WindowIcon const& icon)
{
    // The bytes must be exactly 8-bit RGBA rows with no padding, e.g. 1024 for a 16×16 icon; the
    // product is taken in size_t, and an empty buffer (a 0×0 icon included) is refused.
    if (icon.rgba.size() != std::size_t(icon.width) * icon.height * 4 || icon.rgba.empty())
        return;
    // With no destroy function the pixbuf does not free the bytes; they stay owned by the icon.
    auto pixbuf = GObjectPtr<GdkPixbuf>::adopt(gdk_pixbuf_new_from_data(icon.rgba.data(), GDK_COLORSPACE_RGB, TRUE,
        8, int(icon.width), int(icon.height), int(icon.width * 4), nullptr, nullptr));
    gtk_window_set_icon(window, pixbuf.get());
}

// The reply of one bridge message; answered (and freed) on the main thread only.
struct PendingReply {
    GObjectPtr<JSCContext> context;
    // A reference taken in on_message, given back by answer.
    WebKitScriptMessageReply* reply;

    // Wraps the answer in its envelope, returns it to the page as a JS string, then drops the
    // reply reference, so it must run exactly once per reply.
    void answer(InvokeAnswer const& answer)
    {
        auto envelope = answer_envelope(answer);
        auto value = GObjectPtr<JSCValue>::adopt(jsc_value_new_string(context.get(), envelope.c_str()));
        webkit_script_message_reply_return_value(reply, value.get());
        webkit_script_message_reply_unref(reply);
    }
};

}

// Owns every GTK and WebKit object of one open window through GObjectPtr references; WebWindow
// reaches them only while m_widgets is set.
class WebWindow::Widgets {
public:
    GObjectPtr<WebKitUserContentManager> content_manager;
    GObjectPtr<WebKitWebView> view;
    GObjectPtr<GtkWidget> window;
    // The window's content: the menu bar, once there is one, above the web view.
    GObjectPtr<GtkWidget> content;
    GObjectPtr<GtkWidget> menu_bar;
    GObjectPtr<GtkAccelGroup> menu_keys;

    GtkWindow* gtk_window() const { return GTK_WINDOW(window.get()); }
    WebKitWebView* web_view() const { return view.get(); }

    void show() const { gtk_widget_show_all(window.get()); }
    void set_focus() const { gtk_window_present(gtk_window()); }
    void unminimize() const { gtk_window_deiconify(gtk_window()); }

    void start_dragging(Press const& press) const
    {
        gtk_window_begin_move_drag(gtk_window(), int(press.button), press.x_root, press.y_root, press.time);
    }

    void toggle_maximize() const
    {
        if (gtk_window_is_maximized(gtk_window()))
            gtk_window_unmaximize(gtk_window());
        else
            gtk_window_maximize(gtk_window());
    }

    bool is_visible() const { return gtk_widget_get_visible(window.get()); }
    bool is_focused() const { return gtk_window_is_active(gtk_window()); }
    bool is_maximized() const { return gtk_window_is_maximized(gtk_window()); }
    // state() is empty before the window is realized, so this and is_fullscreen answer false then.
    bool is_minimized() const { return state() & GDK_WINDOW_STATE_ICONIFIED; }
    bool is_fullscreen() const { return state() & GDK_WINDOW_STATE_FULLSCREEN; }
    bool is_decorated() const { return gtk_window_get_decorated(gtk_window()); }
    bool is_resizable() const { return gtk_window_get_resizable(gtk_window()); }

    std::string title() const
    {
        char const* text = gtk_window_get_title(gtk_window());
        return text ? text : "";
    }

    double scale_factor() const { return gtk_widget_get_scale_factor(window.get()); }

    // The whole client area, the menu bar included: on Linux the menu bar is part of the window.
    PixelSize inner_size() const
    {
        // Allocations are in logical units, so they are multiplied by the scale: an 800×600
        // allocation at scale 2 gives 1600×1200.
        int scale = gtk_widget_get_scale_factor(content.get());
        return { gtk_widget_get_allocated_width(content.get()) * scale, gtk_widget_get_allocated_height(content.get()) * scale };
    }

    PixelSize outer_size() const
    {
        auto frame = frame_in_pixels();
        // Before the window is realized there is no frame, and the size is zero.
        return frame ? PixelSize { frame->width, frame->height } : PixelSize {};
    }

    PixelPosition inner_position() const
    {
        auto* gdk_window = gtk_widget_get_window(window.get());
        if (!gdk_window)
            return {};
        int x = 0;
        int y = 0;
        // The origin of the client area in root coordinates, scaled like the sizes.
        gdk_window_get_origin(gdk_window, &x, &y);
        int scale = gtk_widget_get_scale_factor(window.get());
        return { x * scale, y * scale };
    }

    PixelPosition outer_position() const
    {
        auto frame = frame_in_pixels();
        return frame ? PixelPosition { frame->x, frame->y } : PixelPosition {};
    }

    // Replaces the whole menu: the old bar is destroyed and its accelerator group removed so its
    // shortcuts stop firing, and a fresh group receives the new bar's keys.
    void set_menu(App& app, Menu const& menu)
    {
        if (menu_bar)
            gtk_widget_destroy(menu_bar.get());
        if (menu_keys)
            gtk_window_remove_accel_group(gtk_window(), menu_keys.get());
        menu_keys = GObjectPtr<GtkAccelGroup>::adopt(gtk_accel_group_new());
        gtk_window_add_accel_group(gtk_window(), menu_keys.get());
        menu_bar = GObjectPtr<GtkWidget>::ref_sink(make_gtk_menu_bar(app, menu, gtk_window(), view.get(), menu_keys.get()));
        // Packed at the box's start, so it sits above the web view, which the constructor packed
        // at the end.
        gtk_box_pack_start(GTK_BOX(content.get()), menu_bar.get(), FALSE, FALSE, 0);
        gtk_widget_show_all(menu_bar.get());
    }

    void run_script(std::string const& script) const
    {
        // Fire and forget: with no cancellable or callback, the result and any error are dropped.
        webkit_web_view_evaluate_javascript(view.get(), script.c_str(), gssize(script.size()), nullptr, nullptr,
            nullptr, nullptr, nullptr);
    }

    void ask_script(std::string const& script, std::function<void(bool)> done) const
    {
        // The callback is moved to the heap and owned by on_script_answer from here on; the shared
        // cancellable lets release_widgets stop every outstanding evaluation at once.
        webkit_web_view_evaluate_javascript(view.get(), script.c_str(), gssize(script.size()), nullptr, nullptr,
            pending_scripts.get(), on_script_answer, new std::function<void(bool)>(std::move(done)));
    }

    // Cancelled when the window closes: an answer arriving after that must not reach its asker.
    GObjectPtr<GCancellable> pending_scripts = GObjectPtr<GCancellable>::adopt(g_cancellable_new());

private:
    static void on_script_answer(GObject* view, GAsyncResult* result, gpointer data)
    {
        // Takes ownership at once so the callback is freed on every path below.
        std::unique_ptr<std::function<void(bool)>> done(static_cast<std::function<void(bool)>*>(data));
        GError* error = nullptr;
        auto* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
        if (!value) {
            bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
            g_error_free(error);
            // A cancelled evaluation means the window has closed, so its asker is dropped without
            // an answer; any other error answers false.
            if (!cancelled)
                (*done)(false);
            return;
        }
        // Only a JS boolean true counts as yes: 1 or "true" answer false.
        bool answer = jsc_value_is_boolean(value) && jsc_value_to_boolean(value);
        g_object_unref(value);
        (*done)(answer);
    }

    // None before the window is realized.
    GdkWindowState state() const
    {
        auto* gdk_window = gtk_widget_get_window(window.get());
        return gdk_window ? gdk_window_get_state(gdk_window) : GdkWindowState(0);
    }

    std::optional<GdkRectangle> frame_in_pixels() const
    {
        auto* gdk_window = gtk_widget_get_window(window.get());
        if (!gdk_window)
            return std::nullopt;
        GdkRectangle frame;
        // The frame includes the window manager's decorations, unlike the client origin in
        // inner_position.
        gdk_window_get_frame_extents(gdk_window, &frame);
        int scale = gtk_widget_get_scale_factor(window.get());
        return GdkRectangle { frame.x * scale, frame.y * scale, frame.width * scale, frame.height * scale };
    }
};

// The content manager is filled before the view is created, since the view takes it as a
// construction property.
WebWindow::WebWindow(App& app, WindowConfig const& config, WebKitWebContext* context, bool automation)
    : m_app(app)
    , m_label(config.label)
    , m_widgets(std::make_unique<Widgets>())
{
    auto& widgets = *m_widgets;
    widgets.content_manager = GObjectPtr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
    auto* content_manager = widgets.content_manager.get();
    // Each script for this label runs in the top frame at document start, before the page's own
    // scripts.
    for (auto const& source : app.page_scripts(m_label)) {
        auto* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content_manager, script);
        webkit_user_script_unref(script);
    }
    // Registered with reply support in the default script world; the handler must return TRUE and
    // answer later through the reply.
    webkit_user_content_manager_register_script_message_handler_with_reply(content_manager, bridge_channel, nullptr);
    g_signal_connect(content_manager, "script-message-with-reply-received::__shell", G_CALLBACK(on_message), this);

    // Sinks the floating reference so the view is owned here, not by the box it is packed into.
    widgets.view = GObjectPtr<WebKitWebView>::ref_sink(WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context",
        context, "user-content-manager", content_manager, "is-controlled-by-automation", gboolean(automation), nullptr)));
    auto* view = widgets.view.get();
    auto* settings = webkit_web_view_get_settings(view);
#ifndef NDEBUG
    webkit_settings_set_enable_developer_extras(settings, TRUE);
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
#endif
    webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
    // The view is given the same colour that paint_background gives the window.
    auto background = rgba(config.background);
    webkit_web_view_set_background_color(view, &background);
    // The policy and context-menu handlers get no user data: they never touch this window.
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
    g_signal_connect(view, "button-press-event", G_CALLBACK(on_button_press), this);
    g_signal_connect(view, "context-menu", G_CALLBACK(on_context_menu), nullptr);
    hide_tooltips_after_press(GTK_WIDGET(view));

    widgets.window = GObjectPtr<GtkWidget>::ref_sink(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    auto* window = widgets.gtk_window();
    gtk_window_set_title(window, config.title.c_str());
    gtk_window_set_default_size(window, int(config.width), int(config.height));
    // Only the minimum size is hinted; GDK_HINT_MIN_SIZE makes GTK read only those two fields.
    GdkGeometry hints {};
    hints.min_width = int(config.min_width);
    hints.min_height = int(config.min_height);
    gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
    gtk_window_set_resizable(window, config.resizable);
    gtk_window_set_decorated(window, config.decorated);
    paint_background(GTK_WIDGET(window), config.background);
    set_icon(window, app.config().default_icon);
    widgets.content = GObjectPtr<GtkWidget>::ref_sink(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0));
    // Expands and fills, taking all space the menu bar leaves.
    gtk_box_pack_end(GTK_BOX(widgets.content.get()), GTK_WIDGET(view), TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(window), widgets.content.get());
    // Both handlers take this object; release_widgets disconnects them by that pointer.
    g_signal_connect(window, "delete-event", G_CALLBACK(on_delete), this);
    g_signal_connect(window, "destroy", G_CALLBACK(on_destroy), this);
    // A page (or a WebDriver session) closing its view closes the window with it.
    g_signal_connect_object(view, "close", G_CALLBACK(gtk_widget_destroy), window, G_CONNECT_SWAPPED);

    webkit_web_view_load_uri(view, fmt::format("{}/{}", page_origin, config.page).c_str());
    // Focus is given only to a window that is shown.
    if (config.visible) {
        gtk_widget_show_all(GTK_WIDGET(window));
        if (config.focused)
            gtk_window_present(window);
    }
}

WebWindow::~WebWindow()
{
    // Releasing first disconnects on_destroy, so destroying the GTK window cannot call back into
    // this half-destroyed object; the released Widgets are freed only after the destroy call, at
    // the end of the statement.
    if (m_widgets)
        gtk_widget_destroy(release_widgets()->window.get());
}

std::unique_ptr<WebWindow::Widgets> WebWindow::release_widgets()
{
    // Moving out first leaves m_widgets empty, so every later operation sees a closed window.
    auto widgets = std::move(m_widgets);
    g_cancellable_cancel(widgets->pending_scripts.get());
    // WebKit may keep the content manager beyond the window, and a message arriving then must not reach us.
    for (gpointer instance : { gpointer(widgets->content_manager.get()), gpointer(widgets->view.get()), gpointer(widgets->window.get()) })
        g_signal_handlers_disconnect_by_data(instance, this);
    return widgets;
}

GtkWindow* WebWindow::gtk_window() const { return when_open(&Widgets::gtk_window); }
WebKitWebView* WebWindow::web_view() const { return when_open(&Widgets::web_view); }

// Non-string messages reach the App as empty text. The handler stays connected only while
// m_widgets is set, so it can use it unchecked.
gboolean WebWindow::on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer self)
{
    auto& window = *static_cast<WebWindow*>(self);
    std::string text;
    if (jsc_value_is_string(value)) {
        char* chars = jsc_value_to_string(value);
        text = chars;
        g_free(chars);
    }
    char const* uri = webkit_web_view_get_uri(window.m_widgets->view.get());
    // Tells the App whether the call comes from our own page, judged by the view's current
    // address.
    bool own_page = uri && has_origin(uri, page_origin);

    // The JS context and the reply are referenced so they outlive this handler until the answer,
    // which may come later.
    auto* pending = new PendingReply { GObjectPtr<JSCContext>::ref(jsc_value_get_context(value)),
        webkit_script_message_reply_ref(reply) };
    auto& app = window.m_app;
    // The App may answer from any thread, so the WebKit work is posted to the main thread;
    // Responder sends only once, so pending is deleted once.
    Responder responder([pending, &app](InvokeAnswer answer) {
        app.run_on_main_thread([pending, answer = std::move(answer)] {
            pending->answer(answer);
            delete pending;
        });
    });
    app.handle_page_call(window, own_page, text, std::move(responder));
    // TRUE tells WebKit the reply will be given through `reply`.
    return TRUE;
}

gboolean WebWindow::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer)
{
    // Responses pass untouched; only navigations and new-window requests are filtered.
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
        return FALSE;
    auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    // Returning FALSE leaves the default handling, which lets the load go ahead.
    if (has_origin(uri, page_origin) || uri == "about:blank")
        return FALSE;
    // The window never leaves our pages; what the user clicked goes to the program meant for it.
    webkit_policy_decision_ignore(decision);
    // The text before the first colon; a URI without one yields itself, which matches no scheme
    // below. E.g. "mailto:x" gives "mailto".
    auto scheme = uri.substr(0, uri.find(':'));
    bool handed_over = scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "tel";
    // Only new-window requests or navigations the user started are handed over; the others are
    // dropped silently, and a failed open is ignored.
    if (handed_over && (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION || webkit_navigation_action_is_user_gesture(action)))
        (void)open_uri_with_default_app(uri);
    // TRUE: the decision has been made (ignored).
    return TRUE;
}

gboolean WebWindow::on_button_press(GtkWidget*, GdkEventButton* event, gpointer self)
{
    auto& window = *static_cast<WebWindow*>(self);
    // Only single presses are kept, not the double and triple press events, and the root
    // coordinates are truncated to ints; FALSE lets the page still get the press.
    if (event->type == GDK_BUTTON_PRESS)
        window.m_press = { event->button, int(event->x_root), int(event->y_root), event->time };
    return FALSE;
}

// The close button quits as the menu's Quit does: the page may first have unsaved work to ask about.
gboolean WebWindow::on_delete(GtkWidget*, GdkEvent*, gpointer self)
{
    // TRUE stops GTK from destroying the window; it stays open until the App's quit goes ahead.
    static_cast<WebWindow*>(self)->m_app.request_quit();
    return TRUE;
}

void WebWindow::on_destroy(GtkWidget*, gpointer self)
{
    // From here on this object holds no widgets, and its handlers are gone.
    auto& window = *static_cast<WebWindow*>(self);
    // GTK holds the window until its destruction is over, and the children until it reaches them.
    window.release_widgets();
    // Forgotten from an idle callback: this object is still inside its own signal handler here.
    struct Closed {
        App* app;
        std::string label;
    };
    // Only a copy of the label and the App pointer go to the callback; it runs once, and the
    // destroy notify frees them.
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            auto* closed = static_cast<Closed*>(data);
            closed->app->window_closed(closed->label);
            return G_SOURCE_REMOVE;
        },
        new Closed { &window.m_app, window.m_label }, [](gpointer data) { delete static_cast<Closed*>(data); });
}

void WebWindow::show() { when_open(&Widgets::show); }
void WebWindow::set_focus() { when_open(&Widgets::set_focus); }
void WebWindow::unminimize() { when_open(&Widgets::unminimize); }
void WebWindow::start_dragging()
{
    // Continues the last press on the page; before any press, the Press defaults are used.
    when_open([this](Widgets& widgets) { widgets.start_dragging(m_press); });
}
void WebWindow::toggle_maximize() { when_open(&Widgets::toggle_maximize); }

bool WebWindow::is_visible() const { return when_open(&Widgets::is_visible); }
bool WebWindow::is_focused() const { return when_open(&Widgets::is_focused); }
bool WebWindow::is_maximized() const { return when_open(&Widgets::is_maximized); }
bool WebWindow::is_minimized() const { return when_open(&Widgets::is_minimized); }
bool WebWindow::is_fullscreen() const { return when_open(&Widgets::is_fullscreen); }
bool WebWindow::is_decorated() const { return when_open(&Widgets::is_decorated); }
bool WebWindow::is_resizable() const { return when_open(&Widgets::is_resizable); }
std::string WebWindow::title() const { return when_open(&Widgets::title); }
// A closed window reports scale 1.0 rather than the default 0.
double WebWindow::scale_factor() const { return when_open(&Widgets::scale_factor, 1.0); }
PixelSize WebWindow::inner_size() const { return when_open(&Widgets::inner_size); }
PixelSize WebWindow::outer_size() const { return when_open(&Widgets::outer_size); }
PixelPosition WebWindow::inner_position() const { return when_open(&Widgets::inner_position); }
PixelPosition WebWindow::outer_position() const { return when_open(&Widgets::outer_position); }

// Read from GTK's global settings, not from the window, so it answers even after the window has
// closed.
std::optional<std::string> WebWindow::theme() const
{
    gboolean prefer_dark = FALSE;
    g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &prefer_dark, nullptr);
    return std::string(prefer_dark ? "dark" : "light");
}

void WebWindow::set_menu(Menu const& menu)
{
    when_open([&](Widgets& widgets) { widgets.set_menu(m_app, menu); });
}

void WebWindow::run_script(std::string const& script)
{
    when_open([&](Widgets& widgets) { widgets.run_script(script); });
}

void WebWindow::ask_script(std::string const& script, std::function<void(bool)> done)
{
    // A closed window answers no at once rather than never.
    if (!m_widgets)
        return done(false);
    m_widgets->ask_script(script, std::move(done));
}

}
