#include "lib/commands.hpp"

namespace quillforge {

// The page's title bar keeps room for macOS window buttons only when this says "darwin".
void command_platform(CommandCall& call)
{
#ifdef __APPLE__
    call.resolve_json("\"darwin\"");
#else
    call.resolve_json("\"linux\"");
#endif
}

}
