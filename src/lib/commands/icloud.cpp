#include "lib/commands.hpp"

#include "library/icloud_status.hpp"
#include "library/library_folder.hpp"

namespace quillforge {

void command_check_icloud_status(CommandCall& call)
{
    auto folder = call.args().optional_text("folderPath");
    if (!folder)
        return call.reject(folder.error());
    std::string out;
    write_icloud_status_json(out, icloud_status_of(resolve_library_folder(call.context.settings_file, *folder)));
    call.resolve_json(std::move(out));
}

void command_force_icloud_sync(CommandCall& call)
{
    auto folder = call.args().optional_text("folderPath");
    if (!folder)
        return call.reject(folder.error());
    auto count = ICloudDownloader(run_to_success).download_pending(resolve_library_folder(call.context.settings_file, *folder));
    call.resolve_json(std::to_string(count));
}

}
