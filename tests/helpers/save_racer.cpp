// Runs one command of the dispatcher, as tools/invoke does, once for each line of JSON arguments it reads, and
// answers each on a line of its own: save_racer COMMAND. Two of them handed the same save at once race as two
// processes of the app do.

#include "lib/dispatcher.hpp"
#include "lib/settings_path.hpp"

#include <future>
#include <iostream>
#include <string>

using namespace quillforge;

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    CommandContext context;
    context.settings_file = settings_file_path();
    std::string line;
    while (std::getline(std::cin, line)) {
        auto args = parse_json(line);
        if (!args)
            return 2;
        std::promise<InvokeAnswer> answered;
        auto answer = answered.get_future();
        Responder responder([&answered](InvokeAnswer a) { answered.set_value(std::move(a)); });
        if (!invoke_handler(InvokeRequest { argv[1], std::move(*args), std::move(responder) }, context))
            return 3;
        auto result = answer.get();
        std::cout << (result.ok ? result.payload : json_string(result.payload)) << std::endl;
    }
}
