/*
 * Opens URIs and local paths with the desktop's default handler through GIO. A path is first
 * turned into a file URI and then takes the same route as any other URI.
 */
#include "shell/platform/opener.hpp"

#include <gio/gio.h>

namespace quillforge {

Result<void> open_uri_with_default_app(std::string const& uri)
{
    GError* error = nullptr;
    if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error))
        return {};
    // When GIO sets no error object, a fallback message that names the URI is used instead.
    std::string message = error ? error->message : "unable to open " + uri;
    g_clear_error(&error);
    return fail(std::move(message));
}

Result<void> open_path_with_default_app(std::string const& path)
{
    GError* error = nullptr;
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, &error);
    if (!uri) {
        std::string message = error ? error->message : "invalid path " + path;
        g_clear_error(&error);
        return fail(std::move(message));
    }
    auto result = open_uri_with_default_app(uri);
    g_free(uri);
    return result;
}

}
