// The yardstick for the shell's start-up, memory and bridge figures: the least a WebKitGTK program needs to show
// the same page in a window of the same size, with a bare reply-capable message handler and no checks of any kind.
//
// qf_webview_baseline DIST-DIR [--automation]

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <gtk/gtk.h>
#include <iterator>
#include <string>
#include <webkit2/webkit2.h>

namespace {

// The folder that `serve` reads files from, set once in main before the main loop starts.
std::string dist;
// Kept global so that automation_view can hand the same view to an automation session.
WebKitWebView* view = nullptr;

// Just enough of the page's shell interface for the page to start: every call goes to the bare handler.
constexpr char const* page_shim = R"js(
window.__shell = {
  windowLabel: 'main',
  invoke: (cmd) => window.webkit.messageHandlers.bare.postMessage(cmd).then((text) => JSON.parse(text)),
  addListener: () => 1,
  removeListener: () => {},
}
)js";

// Handles each app: request: an empty path or "/" maps to index.html, and a file that cannot be
// opened falls back to index.html.
void serve(WebKitURISchemeRequest* request, gpointer)
{
    std::string path = webkit_uri_scheme_request_get_path(request);
    if (path.empty() || path == "/")
        path = "/index.html";
    std::ifstream file(dist + path, std::ios::binary);
    if (!file)
        file.open(dist + "/index.html", std::ios::binary);
    // The body lives on the heap, and GBytes's free function deletes it, so its bytes last exactly
    // as long as the stream still needs them.
    auto* body = new std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    char const* type = path.ends_with(".js") ? "text/javascript" : path.ends_with(".css") ? "text/css" : "text/html";
    GBytes* bytes = g_bytes_new_with_free_func(body->data(), body->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, body);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    // The length is known up front because the whole file is already in memory.
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, gint64(g_bytes_get_size(bytes)));
    webkit_uri_scheme_response_set_content_type(response, type);
    auto* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Access-Control-Allow-Origin", "app://localhost");
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    // Once the request is finished, this function drops its own references to the response, stream
    // and bytes.
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

// Every message gets a reply: fixed JSON text for three commands and "null" for any other, which
// the shim's invoke passes to JSON.parse; returning TRUE marks the message as handled.
gboolean answer(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer)
{
    static bool first = true;
    // When the variable is set, the first call prints a steady-clock nanosecond stamp to stderr,
    // once; when it is unset, the variable is checked again on every call.
    if (first && g_getenv("QF_TRACE_FIRST_CALL")) {
        first = false;
        auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::fprintf(stderr, "first page call %lld\n", static_cast<long long>(std::chrono::nanoseconds(now).count()));
    }
    // The string that jsc_value_to_string allocates is freed once the comparisons are done.
    char* command = jsc_value_to_string(value);
    char const* text = std::strcmp(command, "platform") == 0 ? "\"linux\""
        : std::strcmp(command, "plugin:app|version") == 0     ? "\"0.3.2\""
        : std::strcmp(command, "plugin:event|listen") == 0    ? "1"
                                                              : "null";
    g_free(command);
    JSCValue* result = jsc_value_new_string(jsc_value_get_context(value), text);
    webkit_script_message_reply_return_value(reply, result);
    g_object_unref(result);
    return TRUE;
}

// Every window an automation session asks for is answered with the one existing view.
WebKitWebView* automation_view(WebKitAutomationSession*, gpointer) { return view; }

// Names the application for the session and routes its view requests to automation_view.
void automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer)
{
    auto* info = webkit_application_info_new();
    webkit_application_info_set_name(info, "baseline");
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(automation_view), nullptr);
}

}

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    dist = argv[1];
    // Automation is on only when the second argument is exactly --automation; any other arguments
    // are ignored.
    bool automation = argc > 2 && std::strcmp(argv[2], "--automation") == 0;
    gtk_init(nullptr, nullptr);

    WebKitWebContext* context = webkit_web_context_new();
    webkit_web_context_register_uri_scheme(context, "app", serve, nullptr, nullptr);
    auto* security = webkit_web_context_get_security_manager(context);
    // Marking app: as secure and CORS-enabled lets the page loaded from it count as a secure
    // origin and fetch its own files.
    webkit_security_manager_register_uri_scheme_as_secure(security, "app");
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "app");
    if (automation) {
        webkit_web_context_set_automation_allowed(context, TRUE);
        g_signal_connect(context, "automation-started", G_CALLBACK(automation_started), nullptr);
    }

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    // Injected at document start in the top frame, so that window.__shell exists before any page
    // script runs.
    auto* shim = webkit_user_script_new(page_shim, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, shim);
    webkit_user_script_unref(shim);
    // The name "bare" must match both messageHandlers.bare in the shim and the detail of the
    // signal connected below.
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "bare", nullptr);
    g_signal_connect(content, "script-message-with-reply-received::bare", G_CALLBACK(answer), nullptr);

    // Automation control can only be set while the view is being built, so it is passed as a
    // construction property.
    view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content,
        "is-controlled-by-automation", gboolean(automation), nullptr));
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1280, 720);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    // The load starts before the window is shown; the page is fetched through `serve` once the
    // main loop runs.
    webkit_web_view_load_uri(view, "app://localhost/index.html");
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
