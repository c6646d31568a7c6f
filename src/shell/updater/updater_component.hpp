#pragma once

#include "shell/component.hpp"
#include "shell/updater/updater.hpp"

#include <cstdint>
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
    std::span<BuiltinCommand const> commands() const override;

private:
    void check(BuiltinCall& call);
    void download_and_install(BuiltinCall& call, std::uint64_t handle, std::uint64_t channel);

    std::optional<std::string> m_roots;
    std::optional<std::filesystem::path> m_executable;
    std::unique_ptr<updater::Updater> m_updater;
};

}
