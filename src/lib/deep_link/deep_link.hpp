#pragma once

#include "base/error.hpp"
#include "base/json.hpp"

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
Result<void> emit_import_template(App& app, std::string url);

// The subscriber of "deep-link://new-url": every element must be a URL text, or the whole payload is dropped.
void on_deep_link_urls(App& app, DeepLinkState& state, Json const& payload);

// A later launch of the program: brings window "main" to the front, then takes each argument that begins with
// "quillforge://" (bytes compared, so case matters) as a link.
void on_second_instance(App& app, DeepLinkState& state, std::vector<std::string> const& args);

}
