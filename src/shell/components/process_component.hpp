#pragma once

#include "shell/component.hpp"

namespace quillforge {

// "process": ending the program with a status, or ending it and starting it again.
class ProcessComponent final : public Component {
public:
    std::string_view name() const override { return "process"; }
    std::span<BuiltinCommand const> commands() const override;
};

}
