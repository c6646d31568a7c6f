#pragma once

#include "shell/component.hpp"

namespace quillforge {

// "window": showing, focusing, dragging and maximizing a window, and its queries. A call acts on the window named
// by its "label" argument, else on the calling one. Adds the drag-region handling to every page.
class WindowComponent final : public Component {
public:
    std::string_view name() const override { return "window"; }
    std::vector<std::string> page_scripts() const override;
    std::span<BuiltinCommand const> commands() const override;
};

}
