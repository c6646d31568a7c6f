#pragma once

#include "base/error.hpp"

#include <fmt/format.h>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace quillforge {

// Shared state, one value per type, alive as long as the application. Its users are handed the reference that
// registering answers, so there is no lookup.
class StateRegistry {
public:
    // Constructs the value in place (shared state usually holds locks, which cannot move).
    template<typename T, typename... Args>
    T& manage(Args&&... args)
    {
        auto [it, inserted] = m_values.try_emplace(typeid(T), nullptr);
        if (!inserted)
            fatal(fmt::format("state of type {} is registered twice", typeid(T).name()));
        auto value = std::make_shared<T>(std::forward<Args>(args)...);
        it->second = value;
        return *value;
    }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_values;
};

}
