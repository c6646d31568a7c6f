#pragma once

#include "shell/app_config.hpp"
#include "shell/window.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace quillforge {

class App;

// A GTK window holding one web view on our page, with the bridge and the navigation rules.
class WebWindow final : public Window {
public:
    WebWindow(App& app, WindowConfig const& config, WebKitWebContext* context, bool automation);
    ~WebWindow() override;
    WebWindow(WebWindow const&) = delete;
    WebWindow& operator=(WebWindow const&) = delete;

    GtkWindow* gtk_window() const { return m_window ? GTK_WINDOW(m_window) : nullptr; }
    WebKitWebView* web_view() const { return m_view; }

    std::string const& label() const override { return m_label; }
    void show() override;
    void set_focus() override;
    void unminimize() override;
    void start_dragging() override;
    void toggle_maximize() override;
    bool is_visible() const override;
    bool is_focused() const override;
    bool is_maximized() const override;
    bool is_minimized() const override;
    bool is_fullscreen() const override;
    bool is_decorated() const override;
    bool is_resizable() const override;
    std::string title() const override;
    PixelSize inner_size() const override;
    PixelSize outer_size() const override;
    PixelPosition inner_position() const override;
    PixelPosition outer_position() const override;
    double scale_factor() const override;
    std::optional<std::string> theme() const override;
    void run_script(std::string const& script) override;

private:
    static gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer self);
    static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer self);
    static gboolean on_button_press(GtkWidget*, GdkEventButton* event, gpointer self);
    static void on_destroy(GtkWidget*, gpointer self);

    GdkWindowState window_state() const;

    App& m_app;
    std::string m_label;
    GtkWidget* m_window = nullptr;
    WebKitWebView* m_view = nullptr;
    gulong m_destroy_handler = 0;
    // The last press on the page, which a drag started from the page continues.
    struct Press {
        guint button = GDK_BUTTON_PRIMARY;
        int x_root = 0;
        int y_root = 0;
        guint32 time = GDK_CURRENT_TIME;
    } m_press;
};

}
