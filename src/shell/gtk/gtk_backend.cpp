/*
 * Runs the shell on GTK and WebKitGTK. The constructor initialises GTK on the calling thread and
 * makes one web context that every window shares. run posts the ready task and runs GTK's main
 * loop until quit posts its end. Tasks from post are heap copies that the loop runs once and
 * delete_task frees. The first created window also turns on the dark variant and registers the
 * asset scheme, and its view is the one an automation session is given.
 */
#include "shell/gtk/gtk_backend.hpp"

#include "shell/app.hpp"
#include "shell/gtk/asset_scheme.hpp"
#include "shell/gtk/dark_variant.hpp"
#include "shell/gtk/gobject_ptr.hpp"
#include "shell/gtk/web_process_malloc.hpp"
#include "shell/gtk/web_window.hpp"
#include "shell/platform/app_data_dir.hpp"

#include <cstdio>
#include <cstdlib>
#include <gtk/gtk.h>
#include <thread>
#include <webkit2/webkit2.h>

namespace quillforge {

namespace {

using Task = std::function<void()>;

gboolean run_task(gpointer data)
{
    (*static_cast<Task*>(data))();
    // Each task runs once; GLib then calls delete_task on it.
    return G_SOURCE_REMOVE;
}

void delete_task(gpointer data) { delete static_cast<Task*>(data); }

class GtkBackend final : public Backend {
public:
    explicit GtkBackend(BackendOptions options)
        : m_options(std::move(options))
        , m_main_thread(std::this_thread::get_id())
    {
        // Before GTK starts threads of its own that may read the environment.
        map_large_blocks_in_web_process();
        if (!gtk_init_check(nullptr, nullptr)) {
            std::fputs("error while running the application: no display could be opened\n", stderr);
            // _Exit ends the process at once, without exit handlers or static destructors.
            std::_Exit(1);
        }
        // Page storage (theme, last version seen) belongs to this application, beside its settings; without a
        // data folder it lasts only as long as the process.
        auto data_dir = app_data_dir(m_options.identifier);
        char* cache_dir = g_build_filename(g_get_user_cache_dir(), m_options.identifier.c_str(), nullptr);
        // With a data folder, storage lives under its webview subfolder and the cache under the
        // user cache folder named by the identifier; without one, the data is ephemeral.
        auto manager = GObjectPtr<WebKitWebsiteDataManager>::adopt(data_dir
                ? webkit_website_data_manager_new("base-data-directory", (*data_dir / "webview").c_str(),
                      "base-cache-directory", cache_dir, nullptr)
                : webkit_website_data_manager_new_ephemeral());
        g_free(cache_dir);
        m_context = GObjectPtr<WebKitWebContext>::adopt(webkit_web_context_new_with_website_data_manager(manager.get()));
        if (m_options.automation) {
            webkit_web_context_set_automation_allowed(m_context.get(), TRUE);
            g_signal_connect(m_context.get(), "automation-started", G_CALLBACK(on_automation_started), this);
        }
    }

    int run(std::function<void()> on_ready) override
    {
        // Posted rather than called, so on_ready runs from inside the loop that gtk_main starts.
        post(std::move(on_ready));
        gtk_main();
        return m_exit_code;
    }

    void quit(int code) override
    {
        m_exit_code = code;
        // The quit also goes through the queue, so run returns `code` only once the loop reaches
        // it.
        post([] { gtk_main_quit(); });
    }

    void post(Task task) override
    {
        // GLib's idle sources may be added from any thread; the task runs on the thread running
        // gtk_main.
        g_idle_add_full(G_PRIORITY_DEFAULT, run_task, new Task(std::move(task)), delete_task);
    }

    bool on_main_thread() const override { return std::this_thread::get_id() == m_main_thread; }

    std::unique_ptr<Window> create_window(App& app, WindowConfig const& config) override
    {
        if (!m_app) {
            m_app = &app;
            // Here rather than at start: a second launch hands its arguments over and ends without loading it.
            use_dark_variant();
            register_asset_scheme(m_context.get(), app.config().assets);
        }
        auto window = std::make_unique<WebWindow>(app, config, m_context.get(), m_options.automation);
        // Kept without a reference of its own, so it stays valid only while that window lives.
        if (!m_first_view)
            m_first_view = window->web_view();
        return window;
    }

private:
    // A WebDriver session drives the window we already have rather than a new one.
    static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self)
    {
        auto& backend = *static_cast<GtkBackend*>(self);
        auto* info = webkit_application_info_new();
        // A session started before any window leaves the name and version unset.
        if (backend.m_app) {
            auto const& version = backend.m_app->package().version;
            webkit_application_info_set_name(info, backend.m_app->package().name.c_str());
            webkit_application_info_set_version(info, guint64(version.major), guint64(version.minor), guint64(version.patch));
        }
        webkit_automation_session_set_application_info(session, info);
        webkit_application_info_unref(info);
        g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), self);
    }

    static WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer self)
    {
        // Null while no window has been made yet.
        return static_cast<GtkBackend*>(self)->m_first_view;
    }

    BackendOptions m_options;
    std::thread::id m_main_thread;
    GObjectPtr<WebKitWebContext> m_context;
    App* m_app = nullptr;
    WebKitWebView* m_first_view = nullptr;
    int m_exit_code = 0;
};

}

std::unique_ptr<Backend> make_backend(BackendOptions options)
{
    return std::make_unique<GtkBackend>(std::move(options));
}

}
