#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillforge {

class App;
class DeepLinkState;

// Takes an import link from either road: sends its template address to the page at once when the page is ready,
// else parks it in `state` for the page's frontend_ready. Anything else is dropped without a word.
void handle_deep_link_url(App& app, DeepLinkState& state, std::string_view link);

// Sends "deep-link:import-template" with the address as a JSON string to every listener there is now.
void emit_import_template(App& app, std::string url);

// The first launch's arguments, which is how the system hands over its links: each one after the program's path is
// judged by its parsed scheme, as a link the system delivers is, so a scheme in capitals or without "//" is taken.
void handle_start_arguments(App& app, DeepLinkState& state, std::vector<std::string> const& args);

// A later launch of the program: brings window "main" to the front, then handles each argument that
// is_link_argument takes as a link, in order.
void on_second_instance(App& app, DeepLinkState& state, std::vector<std::string> const& args);

}
