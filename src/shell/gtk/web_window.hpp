#pragma once

#include "shell/app_config.hpp"
#include "shell/window.hpp"

#include <functional>
#include <gtk/gtk.h>
#include <memory>
#include <webkit2/webkit2.h>

namespace quillforge {

class App;

// A GTK window holding one web view on our page, with the bridge and the navigation rules. Once the user has closed
// it, every operation does nothing and every question answers as for a window that is not there.
class WebWindow final : public Window {
public:
    WebWindow(App& app, WindowConfig const& config, WebKitWebContext* context, bool automation);
    ~WebWindow() override;
    WebWindow(WebWindow const&) = delete;
    WebWindow& operator=(WebWindow const&) = delete;

    // None once the window is closed.
    GtkWindow* gtk_window() const;
    WebKitWebView* web_view() const;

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
    void set_menu(Menu const& menu) override;
    void run_script(std::string const& script) override;
    void ask_script(std::string const& script, std::function<void(bool)> done) override;

private:
    // The GTK objects of the open window and what each operation does with them.
    class Widgets;

    // The one check that the window is open: runs `operation` on its widgets, or answers `closed` (the answer
    // type's default when none is given).
    template<typename Operation, typename... Closed>
    auto when_open(Operation operation, Closed... closed) const
    {
        using Answer = std::invoke_result_t<Operation, Widgets&>;
        if (m_widgets)
            return std::invoke(operation, *m_widgets);
        return Answer(closed...);
    }

    static gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer self);
    static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer);
    static gboolean on_button_press(GtkWidget*, GdkEventButton* event, gpointer self);
    static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
    static void on_destroy(GtkWidget*, gpointer self);

    // Disconnects every handler that calls back into this object, then lets go of the widgets.
    std::unique_ptr<Widgets> release_widgets();

    App& m_app;
    std::string m_label;
    std::unique_ptr<Widgets> m_widgets;
    // The last press on the page, which a drag started from the page continues.
    struct Press {
        guint button = GDK_BUTTON_PRIMARY;
        int x_root = 0;
        int y_root = 0;
        guint32 time = GDK_CURRENT_TIME;
    } m_press;
};

}
