/*
 * Shows the page's native message windows and the folder chooser for DialogComponent with GTK.
 * message builds a message dialog and hands a heap MessageReply to its response handler. That
 * handler resolves the page's call with the chosen button's name, then frees the reply and
 * destroys the dialog. pick_folder builds a native chooser in a task on the main thread. The
 * chooser's response handler passes the chosen path, or none, to the FolderChoice, then frees it
 * and the chooser.
 */
#include "shell/components/dialog_component.hpp"

#include "shell/app.hpp"
#include "shell/gtk/web_window.hpp"
#include "shell/injected_scripts.hpp"

#include <gtk/gtk.h>

namespace quillforge {

namespace {

// The message window takes whatever texts it is given; anything else is left at its default.
constexpr ArgDescription lenient_text(std::string_view name) { return { name, ArgKind::Text, lenient_arg }; }

GtkWindow* parent_of(Window* window)
{
    // A window that is not a WebWindow, or no window at all, gives no parent, and the dialog then
    // stands alone.
    auto* web_window = dynamic_cast<WebWindow*>(window);
    return web_window ? web_window->gtk_window() : nullptr;
}

GtkMessageType message_type(std::string const& kind)
{
    if (kind == "warning")
        return GTK_MESSAGE_WARNING;
    if (kind == "error")
        return GTK_MESSAGE_ERROR;
    return GTK_MESSAGE_INFO;
}

struct MessageReply {
    Responder responder;
    bool yes_no = false;
};

void on_message_response(GtkDialog* dialog, gint response, gpointer data)
{
    auto* reply = static_cast<MessageReply*>(data);
    char const* button = "Ok";
    if (response == GTK_RESPONSE_YES)
        button = "Yes";
    else if (response == GTK_RESPONSE_NO || (reply->yes_no && response != GTK_RESPONSE_YES))
        button = "No";
    else if (response != GTK_RESPONSE_OK)
        button = "Cancel";
    reply->responder.resolve_json(json_string(button));
    delete reply;
    // Destroyed after the reply is freed; with the dialog gone, no second response reaches the
    // freed reply.
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

void on_folder_response(GtkNativeDialog* dialog, gint response, gpointer data)
{
    auto* choice = static_cast<DialogComponent::FolderChoice*>(data);
    std::optional<std::filesystem::path> folder;
    // Cancelling or closing the chooser gives no folder, as does a choice that has no local file
    // name.
    if (response == GTK_RESPONSE_ACCEPT) {
        if (char* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
            folder = name;
            g_free(name);
        }
    }
    (*choice)(std::move(folder));
    delete choice;
    g_object_unref(dialog);
}

}

void DialogComponent::initialize(App& app, Json const&) { m_app = &app; }

std::vector<std::string> DialogComponent::page_scripts() const { return { std::string(dialog_source()) }; }

void DialogComponent::message(BuiltinCall& call, std::optional<std::string> buttons_arg,
    std::optional<std::string> message, std::optional<std::string> kind, std::optional<std::string> title)
{
    // Any other value, or none, gives a single Ok button.
    auto buttons = buttons_arg == "OkCancel" ? GTK_BUTTONS_OK_CANCEL
        : buttons_arg == "YesNo"             ? GTK_BUTTONS_YES_NO
                                             : GTK_BUTTONS_OK;
    auto* dialog = gtk_message_dialog_new(parent_of(&call.window), GTK_DIALOG_DESTROY_WITH_PARENT,
        message_type(kind.value_or("")), buttons, "%s", message.value_or("").c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), title.value_or(m_app->package().name).c_str());
    // Answered when the window closes; the page's alert does not wait for that.
    auto* reply = new MessageReply { call.responder, buttons == GTK_BUTTONS_YES_NO };
    g_signal_connect(dialog, "response", G_CALLBACK(on_message_response), reply);
    gtk_widget_show(dialog);
}

std::span<BuiltinCommand const> DialogComponent::commands() const
{
    static constexpr BuiltinCommand rows[] {
        builtin_command<&DialogComponent::message>(
            "message", { lenient_text("buttons"), lenient_text("message"), lenient_text("kind"), lenient_text("title") }),
    };
    return rows;
}

void DialogComponent::pick_folder(FolderChoice choice)
{
    // The chooser is made in a task run on the main thread, where GTK's calls have to be made.
    m_app->run_on_main_thread([app = m_app, choice = std::move(choice)]() mutable {
        auto* chooser = gtk_file_chooser_native_new("Select Folder", parent_of(app->window("main")),
            GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, nullptr, nullptr);
        auto* pending = new FolderChoice(std::move(choice));
        g_signal_connect(chooser, "response", G_CALLBACK(on_folder_response), pending);
        gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
    });
}

}
