#pragma once

#include "shell/component.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace quillforge {

// "dialog": native message windows and the folder picker; replaces the page's alert and confirm. The back end's
// folder defines it, as the windows are the platform's own.
class DialogComponent final : public Component {
public:
    using FolderChoice = std::function<void(std::optional<std::filesystem::path>)>;

    std::string_view name() const override { return "dialog"; }
    void initialize(App& app, Json const& settings) override;
    std::vector<std::string> page_scripts() const override;
    std::span<BuiltinCommand const> commands() const override;

    // Shows the folder picker over window "main" (from any thread); `choice` is called once on the main thread
    // with the chosen folder, or with none when the user cancels.
    void pick_folder(FolderChoice choice);

private:
    void message(BuiltinCall& call, std::optional<std::string> buttons, std::optional<std::string> message,
        std::optional<std::string> kind, std::optional<std::string> title);

    App* m_app = nullptr;
};

}
