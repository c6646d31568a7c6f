#include "shell/components/process_component.hpp"

#include "shell/app.hpp"

namespace quillforge {

bool ProcessComponent::handle(BuiltinCall& call)
{
    if (call.command == "exit") {
        auto code = call.args.find("code");
        call.app.exit(code != call.args.end() && code->is_number_integer() ? code->get<int>() : 0);
    } else if (call.command == "restart") {
        call.app.restart();
    } else {
        return false;
    }
    // The page is going away with the loop; the answer may not arrive, and nothing waits for it.
    call.responder.resolve_json("null");
    return true;
}

}
