/*
 * Reads, stores and interactively chooses the library's root folder. select_root_folder gives the
 * picker a callback holding a shared promise, drops its own reference, then blocks on the future
 * until the picker answers or drops the callback.
 */
#include "library/root_folder.hpp"

#include "base/unicode.hpp"

#include <future>
#include <memory>

namespace quillforge {

std::optional<std::string> get_root_folder(SettingsLocation const& location)
{
    return load_settings(location).root_folder;
}

Result<void> set_root_folder(SettingsLocation const& location, std::string folder_path)
{
    auto settings = load_settings(location);
    settings.root_folder = std::move(folder_path);
    return save_settings(location, settings);
}

Result<std::optional<std::string>> select_root_folder(SettingsLocation const& location, FolderPicker const& pick)
{
    if (!pick)
        fatal("select_root_folder: no folder picker installed");
    // A one-shot channel: a picker that drops its callback uncalled destroys the promise, which breaks it.
    using Choice = std::optional<std::filesystem::path>;
    auto sender = std::make_shared<std::promise<Choice>>();
    auto receiver = sender->get_future();
    pick([sender](Choice chosen) {
        try {
            sender->set_value(std::move(chosen));
        } catch (std::future_error const&) {
            // A second answer has no one left to receive it.
        }
    });
    // With this reference gone the callback owns the promise alone, so a dropped callback breaks
    // the future instead of blocking forever.
    sender.reset();

    Choice chosen;
    try {
        chosen = receiver.get();
    } catch (std::future_error const&) {
        return fail("receiving on a closed channel");
    }
    if (!chosen)
        return std::optional<std::string> {};
    // The stored text is the lossy UTF-8 decoding of the native path.
    std::string folder = decode_utf8_lossy(chosen->native());
    TRY(set_root_folder(location, folder));
    return std::optional<std::string> { std::move(folder) };
}

}
