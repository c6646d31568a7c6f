#include "shell/gtk/asset_scheme.hpp"

#include "shell/gtk/gobject_ptr.hpp"
#include "shell/page_address.hpp"

#include <gio/gio.h>
#include <libsoup/soup.h>
#include <string>

namespace quillforge {

namespace {

void answer_request(WebKitURISchemeRequest* request, gpointer data)
{
    auto const& table = *static_cast<AssetTable const*>(data);
    char const* path = webkit_uri_scheme_request_get_path(request);
    auto const* asset = resolve_asset(table, path ? path : "");
    if (!asset) {
        GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "the page is not embedded");
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    // Decoded on every request: the page loads once per window, so nothing is kept.
    auto* body = new std::string(decompress_asset(*asset));
    GBytes* bytes = g_bytes_new_with_free_func(
        body->data(), body->size(), [](gpointer text) { delete static_cast<std::string*>(text); }, body);
    auto stream = GObjectPtr<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes));
    g_bytes_unref(bytes);
    auto response = GObjectPtr<WebKitURISchemeResponse>::adopt(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(asset->size)));
    webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
    webkit_uri_scheme_response_set_content_type(response.get(), std::string(asset->content_type).c_str());
    // WebKit checks module scripts of a custom scheme like cross-origin ones, even from the page's own origin.
    auto* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Access-Control-Allow-Origin", std::string(page_origin).c_str());
    soup_message_headers_append(headers, "Content-Security-Policy", content_security_policy(table).c_str());
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}

void register_asset_scheme(WebKitWebContext* context, AssetTable const& table)
{
    std::string scheme(page_scheme);
    webkit_web_context_register_uri_scheme(
        context, scheme.c_str(), answer_request, const_cast<AssetTable*>(&table), nullptr);
    auto* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    // Display-isolated rather than local: WebKit refuses workers to a local scheme's pages, even from their own
    // origin. Other origins still cannot show the page's resources.
    webkit_security_manager_register_uri_scheme_as_display_isolated(security, scheme.c_str());
    // Module scripts are fetched in CORS mode, even from their own origin.
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}
