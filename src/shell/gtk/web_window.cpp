#include "shell/gtk/web_window.hpp"

#include "shell/app.hpp"
#include "shell/gtk/gobject_ptr.hpp"
#include "shell/page_address.hpp"
#include "shell/page_message.hpp"
#include "shell/platform/opener.hpp"

#include <fmt/format.h>

namespace quillforge {

namespace {

constexpr char const* bridge_channel = "__shell";

GdkRGBA rgba(Color color)
{
    return { color.red / 255.0, color.green / 255.0, color.blue / 255.0, color.alpha / 255.0 };
}

void paint_background(GtkWidget* window, Color color)
{
    auto css = fmt::format("window {{ background-color: rgba({},{},{},{}); }}", color.red, color.green, color.blue,
        color.alpha / 255.0);
    auto provider = GObjectPtr<GtkCssProvider>::adopt(gtk_css_provider_new());
    gtk_css_provider_load_from_data(provider.get(), css.c_str(), -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(window), GTK_STYLE_PROVIDER(provider.get()),
        GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

void set_icon(GtkWindow* window, WindowIcon const& icon)
{
    if (icon.rgba.size() != std::size_t(icon.width) * icon.height * 4 || icon.rgba.empty())
        return;
    auto pixbuf = GObjectPtr<GdkPixbuf>::adopt(gdk_pixbuf_new_from_data(icon.rgba.data(), GDK_COLORSPACE_RGB, TRUE,
        8, int(icon.width), int(icon.height), int(icon.width * 4), nullptr, nullptr));
    gtk_window_set_icon(window, pixbuf.get());
}

// The reply of one bridge message; answered (and freed) on the main thread only.
struct PendingReply {
    GObjectPtr<JSCContext> context;
    WebKitScriptMessageReply* reply;

    void answer(InvokeAnswer const& answer)
    {
        auto envelope = answer_envelope(answer);
        auto value = GObjectPtr<JSCValue>::adopt(jsc_value_new_string(context.get(), envelope.c_str()));
        webkit_script_message_reply_return_value(reply, value.get());
        webkit_script_message_reply_unref(reply);
    }
};

}

WebWindow::WebWindow(App& app, WindowConfig const& config, WebKitWebContext* context, bool automation)
    : m_app(app)
    , m_label(config.label)
{
    auto content = GObjectPtr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
    for (auto const& source : app.page_scripts(m_label)) {
        auto* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content.get(), script);
        webkit_user_script_unref(script);
    }
    webkit_user_content_manager_register_script_message_handler_with_reply(content.get(), bridge_channel, nullptr);
    g_signal_connect(content.get(), "script-message-with-reply-received::__shell", G_CALLBACK(on_message), this);

    m_view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
        content.get(), "is-controlled-by-automation", gboolean(automation), nullptr));
    auto* settings = webkit_web_view_get_settings(m_view);
#ifndef NDEBUG
    webkit_settings_set_enable_developer_extras(settings, TRUE);
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
#endif
    webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
    auto background = rgba(config.background);
    webkit_web_view_set_background_color(m_view, &background);
    g_signal_connect(m_view, "decide-policy", G_CALLBACK(on_decide_policy), this);
    g_signal_connect(m_view, "button-press-event", G_CALLBACK(on_button_press), this);

    m_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    auto* window = GTK_WINDOW(m_window);
    gtk_window_set_title(window, config.title.c_str());
    gtk_window_set_default_size(window, int(config.width), int(config.height));
    GdkGeometry hints {};
    hints.min_width = int(config.min_width);
    hints.min_height = int(config.min_height);
    gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
    gtk_window_set_resizable(window, config.resizable);
    gtk_window_set_decorated(window, config.decorated);
    paint_background(m_window, config.background);
    set_icon(window, app.config().default_icon);
    gtk_container_add(GTK_CONTAINER(m_window), GTK_WIDGET(m_view));
    m_destroy_handler = g_signal_connect(m_window, "destroy", G_CALLBACK(on_destroy), this);
    // A page (or a WebDriver session) closing its view closes the window with it.
    g_signal_connect_swapped(m_view, "close", G_CALLBACK(gtk_widget_destroy), m_window);

    webkit_web_view_load_uri(m_view, fmt::format("{}/{}", page_origin, config.page).c_str());
    if (config.visible) {
        gtk_widget_show_all(m_window);
        if (config.focused)
            gtk_window_present(window);
    }
}

WebWindow::~WebWindow()
{
    if (!m_window)
        return;
    g_signal_handler_disconnect(m_window, m_destroy_handler);
    gtk_widget_destroy(m_window);
}

gboolean WebWindow::on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer self)
{
    auto& window = *static_cast<WebWindow*>(self);
    std::string text;
    if (jsc_value_is_string(value)) {
        char* chars = jsc_value_to_string(value);
        text = chars;
        g_free(chars);
    }
    char const* uri = window.m_view ? webkit_web_view_get_uri(window.m_view) : nullptr;
    bool own_page = uri && has_origin(uri, page_origin);

    auto* pending = new PendingReply { GObjectPtr<JSCContext>::ref(jsc_value_get_context(value)),
        webkit_script_message_reply_ref(reply) };
    auto& app = window.m_app;
    Responder responder([pending, &app](InvokeAnswer answer) {
        app.run_on_main_thread([pending, answer = std::move(answer)] {
            pending->answer(answer);
            delete pending;
        });
    });
    app.handle_page_call(window, own_page, text, std::move(responder));
    return TRUE;
}

gboolean WebWindow::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer)
{
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
        return FALSE;
    auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (has_origin(uri, page_origin) || uri == "about:blank")
        return FALSE;
    // The window never leaves our pages; what the user clicked goes to the program meant for it.
    webkit_policy_decision_ignore(decision);
    auto scheme = uri.substr(0, uri.find(':'));
    bool handed_over = scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "tel";
    if (handed_over && (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION || webkit_navigation_action_is_user_gesture(action)))
        (void)open_uri_with_default_app(uri);
    return TRUE;
}

gboolean WebWindow::on_button_press(GtkWidget*, GdkEventButton* event, gpointer self)
{
    auto& window = *static_cast<WebWindow*>(self);
    if (event->type == GDK_BUTTON_PRESS)
        window.m_press = { event->button, int(event->x_root), int(event->y_root), event->time };
    return FALSE;
}

void WebWindow::on_destroy(GtkWidget*, gpointer self)
{
    auto& window = *static_cast<WebWindow*>(self);
    window.m_window = nullptr;
    window.m_view = nullptr;
    // Forgotten from an idle callback: this object is still inside its own signal handler here.
    struct Closed {
        App* app;
        std::string label;
    };
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            auto* closed = static_cast<Closed*>(data);
            closed->app->window_closed(closed->label);
            return G_SOURCE_REMOVE;
        },
        new Closed { &window.m_app, window.m_label }, [](gpointer data) { delete static_cast<Closed*>(data); });
}

GdkWindowState WebWindow::window_state() const
{
    auto* gdk_window = m_window ? gtk_widget_get_window(m_window) : nullptr;
    return gdk_window ? gdk_window_get_state(gdk_window) : GdkWindowState(0);
}

void WebWindow::show()
{
    if (m_window)
        gtk_widget_show_all(m_window);
}

void WebWindow::set_focus()
{
    if (m_window)
        gtk_window_present(GTK_WINDOW(m_window));
}

void WebWindow::unminimize()
{
    if (m_window)
        gtk_window_deiconify(GTK_WINDOW(m_window));
}

void WebWindow::start_dragging()
{
    if (m_window)
        gtk_window_begin_move_drag(GTK_WINDOW(m_window), int(m_press.button), m_press.x_root, m_press.y_root, m_press.time);
}

void WebWindow::toggle_maximize()
{
    if (!m_window)
        return;
    if (gtk_window_is_maximized(GTK_WINDOW(m_window)))
        gtk_window_unmaximize(GTK_WINDOW(m_window));
    else
        gtk_window_maximize(GTK_WINDOW(m_window));
}

bool WebWindow::is_visible() const { return m_window && gtk_widget_get_visible(m_window); }
bool WebWindow::is_focused() const { return m_window && gtk_window_is_active(GTK_WINDOW(m_window)); }
bool WebWindow::is_maximized() const { return m_window && gtk_window_is_maximized(GTK_WINDOW(m_window)); }
bool WebWindow::is_minimized() const { return window_state() & GDK_WINDOW_STATE_ICONIFIED; }
bool WebWindow::is_fullscreen() const { return window_state() & GDK_WINDOW_STATE_FULLSCREEN; }
bool WebWindow::is_decorated() const { return m_window && gtk_window_get_decorated(GTK_WINDOW(m_window)); }
bool WebWindow::is_resizable() const { return m_window && gtk_window_get_resizable(GTK_WINDOW(m_window)); }

std::string WebWindow::title() const
{
    char const* text = m_window ? gtk_window_get_title(GTK_WINDOW(m_window)) : nullptr;
    return text ? text : "";
}

double WebWindow::scale_factor() const { return m_window ? gtk_widget_get_scale_factor(m_window) : 1.0; }

PixelSize WebWindow::inner_size() const
{
    if (!m_view)
        return {};
    int scale = gtk_widget_get_scale_factor(GTK_WIDGET(m_view));
    return { gtk_widget_get_allocated_width(GTK_WIDGET(m_view)) * scale,
        gtk_widget_get_allocated_height(GTK_WIDGET(m_view)) * scale };
}

PixelSize WebWindow::outer_size() const
{
    auto* gdk_window = m_window ? gtk_widget_get_window(m_window) : nullptr;
    if (!gdk_window)
        return {};
    GdkRectangle frame;
    gdk_window_get_frame_extents(gdk_window, &frame);
    int scale = gtk_widget_get_scale_factor(m_window);
    return { frame.width * scale, frame.height * scale };
}

PixelPosition WebWindow::inner_position() const
{
    auto* gdk_window = m_window ? gtk_widget_get_window(m_window) : nullptr;
    if (!gdk_window)
        return {};
    int x = 0;
    int y = 0;
    gdk_window_get_origin(gdk_window, &x, &y);
    int scale = gtk_widget_get_scale_factor(m_window);
    return { x * scale, y * scale };
}

PixelPosition WebWindow::outer_position() const
{
    auto* gdk_window = m_window ? gtk_widget_get_window(m_window) : nullptr;
    if (!gdk_window)
        return {};
    GdkRectangle frame;
    gdk_window_get_frame_extents(gdk_window, &frame);
    int scale = gtk_widget_get_scale_factor(m_window);
    return { frame.x * scale, frame.y * scale };
}

std::optional<std::string> WebWindow::theme() const
{
    gboolean prefer_dark = FALSE;
    g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &prefer_dark, nullptr);
    return std::string(prefer_dark ? "dark" : "light");
}

void WebWindow::run_script(std::string const& script)
{
    if (m_view)
        webkit_web_view_evaluate_javascript(m_view, script.c_str(), gssize(script.size()), nullptr, nullptr, nullptr,
            nullptr, nullptr);
}

}
