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

// The arguments of a launch, the first one's or a later one's: each that is_link_argument takes is handled as a
// link, in order; the rest (the program's path first) are ignored.
void handle_link_arguments(App& app, DeepLinkState& state, std::vector<std::string> const& args);

// A later launch of the program: brings window "main" to the front, then handles its arguments.
void on_second_instance(App& app, DeepLinkState& state, std::vector<std::string> const& args);

}
