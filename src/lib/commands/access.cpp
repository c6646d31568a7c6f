#include "lib/commands.hpp"

#include "base/timestamp.hpp"
#include "library/access_check.hpp"

namespace quillforge {

void command_check_access(CommandCall& call)
{
    auto folder = call.args().text("folderPath");
    if (!folder)
        return call.reject(folder.error());
    respond_access_check(call, check_access(*folder, now_iso8601_utc()));
}

}
