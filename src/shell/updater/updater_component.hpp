#pragma once

#include "shell/component.hpp"
#include "shell/updater/updater.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace quillforge {

// "updater": checks the configured feed ("check") and installs a verified update over the running program
// ("download_and_install", with progress on a channel of the page). Both run on the async runtime.
class UpdaterComponent final : public Component {
public:
    // Only tests pass these: `roots` (PEM) in place of the built-in root certificates, and the file an install
    // replaces in place of the running executable.
    explicit UpdaterComponent(
        std::optional<std::string> roots = std::nullopt, std::optional<std::filesystem::path> executable = std::nullopt);

    std::string_view name() const override { return "updater"; }
    void initialize(App& app, Json const& settings) override;
    bool handle(BuiltinCall& call) override;

private:
    void download_and_install(BuiltinCall& call);

    std::optional<std::string> m_roots;
    std::optional<std::filesystem::path> m_executable;
    std::unique_ptr<updater::Updater> m_updater;
};

}
