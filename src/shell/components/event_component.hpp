#pragma once

#include "shell/component.hpp"

namespace quillforge {

// "event": page subscriptions to named events, and events sent by a page.
class EventComponent final : public Component {
public:
    std::string_view name() const override { return "event"; }
    std::span<BuiltinCommand const> commands() const override;
};

}
