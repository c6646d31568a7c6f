/*
 * iCloud commands for a library folder: the one named by the optional folderPath, or, when it is
 * absent, the one resolve_library_folder picks from the settings. Both run asynchronously.
 */
#include "lib/commands/command_areas.hpp"
#include "library/icloud_status.hpp"
#include "library/library_folder.hpp"

namespace quillforge {

namespace {

void command_check_icloud_status(CommandCall& call, std::optional<std::string> const& folder)
{
    std::string out;
    write_icloud_status_json(out, icloud_status_of(resolve_library_folder(call.context.settings_file, folder)));
    call.resolve_json(std::move(out));
}

void command_force_icloud_sync(CommandCall& call, std::optional<std::string> const& folder)
{
    // The answer is the bare count as a JSON number.
    auto count
        = ICloudDownloader(run_to_success).download_pending(resolve_library_folder(call.context.settings_file, folder));
    call.resolve_json(std::to_string(count));
}

constexpr CommandDescription table[] {
    command<command_check_icloud_status>(
        "check_icloud_status", CommandMode::Async, { { "folderPath", ArgKind::Text, optional_arg } }),
    command<command_force_icloud_sync>(
        "force_icloud_sync", CommandMode::Async, { { "folderPath", ArgKind::Text, optional_arg } }),
};

}

std::span<CommandDescription const> icloud_commands() { return table; }

}
