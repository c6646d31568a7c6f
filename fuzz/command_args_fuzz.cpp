// Any bytes as a message from the page, read as the command bridge reads it and then by every kind of argument
// reader: a hostile page can be refused, never crash the process.

#include "library/args.hpp"
#include "shell/page_message.hpp"

using namespace quillforge;

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    auto call = parse_page_call(std::string_view(reinterpret_cast<char const*>(data), size));
    if (!call)
        return 0;
    ArgReader args(call->command, call->args);
    (void)args.text("groupId");
    (void)args.optional_text("folderPath");
    (void)args.inputs();
    (void)args.optional_inputs();
    (void)args.values();
    return 0;
}
