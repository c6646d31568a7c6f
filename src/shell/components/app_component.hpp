#pragma once

#include "shell/component.hpp"

namespace quillforge {

// "app": the application's identity as configured.
class AppComponent final : public Component {
public:
    std::string_view name() const override { return "app"; }
    std::span<BuiltinCommand const> commands() const override;
};

}
