#pragma once

#include "base/error.hpp"
#include "base/json.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace quillforge {

class App;

// Takes an import link from either road: sends its template address to the page at once when the page is ready,
// else parks it in DeepLinkState for the page's frontend_ready. Anything else is dropped without a word.
void handle_deep_link_url(App& app, std::string_view link);

// Sends "deep-link:import-template" with the address as a JSON string to every listener there is now.
Result<void> emit_import_template(App& app, std::string url);

// The subscriber of "deep-link://new-url": every element must be a URL text, or the whole payload is dropped.
void on_deep_link_urls(App& app, Json const& payload);

// A later launch of the program: brings window "main" to the front, then takes each argument that begins with
// "quillforge://" (bytes compared, so case matters) as a link. The working directory is not used.
void on_second_instance(App& app, std::vector<std::string> const& args, std::string const& cwd);

}
