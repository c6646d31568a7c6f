// Drives the command dispatcher without a window: invoke COMMAND [JSON-ARGS].
// Exit 0 on success, 1 when the command answered an error, 2 for bad usage, 3 when the name is no command.

#include "lib/deep_link/deep_link_state.hpp"
#include "lib/dispatcher.hpp"
#include "lib/settings_path.hpp"
#include "shell/async_runtime.hpp"
#include "shell/page_message.hpp"
#include "shell/platform/opener.hpp"

#include <cstdio>
#include <future>
#include <iostream>
#include <string>

using namespace quillforge;

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: invoke COMMAND [JSON-ARGS]\n";
        return 2;
    }
    Json args = Json::object();
    if (argc == 3) {
        if (auto nesting = check_message_nesting(argv[2]); !nesting) {
            std::cerr << nesting.error().message << '\n';
            return 2;
        }
        auto parsed = parse_json(argv[2]);
        if (!parsed || !parsed->is_object()) {
            std::cerr << "invoke: JSON-ARGS must be one JSON object\n";
            return 2;
        }
        args = std::move(*parsed);
    }

    AsyncRuntime runtime;
    DeepLinkState deep_link_state;
    CommandContext context;
    context.settings_file = settings_file_path();
    // Without a window the folder picker reads one line from standard input: a path chooses, an empty line
    // cancels, and the end of input drops the answer, as a picker that closes without calling back does.
    context.pick_folder = [](FolderChoice choose) {
        std::string line;
        if (!std::getline(std::cin, line))
            return;
        if (line.empty())
            return choose(std::nullopt);
        choose(std::filesystem::path(line));
    };
    context.spawn = [&runtime](std::function<void()> task) { runtime.spawn(std::move(task)); };
    context.read_helpers = runtime.threads() - 1;
    context.deep_link_state = &deep_link_state;
    context.open_path = open_path_with_default_app;
    context.open_url = open_uri_with_default_app;

    std::promise<InvokeAnswer> answered;
    auto answer = answered.get_future();
    Responder responder([&answered](InvokeAnswer a) { answered.set_value(std::move(a)); });
    if (!invoke_handler(InvokeRequest { argv[1], std::move(args), std::move(responder) }, context)) {
        std::cout << json_string("Command " + std::string(argv[1]) + " not found") << '\n';
        return 3;
    }
    auto result = answer.get();
    if (result.ok) {
        std::cout << result.payload << '\n';
        return 0;
    }
    std::cout << json_string(result.payload) << '\n';
    return 1;
}
