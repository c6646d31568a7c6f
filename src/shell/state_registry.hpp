#pragma once

#include "base/error.hpp"

#include <fmt/format.h>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace quillforge {

// Shared state, one value per type, alive as long as the application.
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

    template<typename T>
    T& get() const
    {
        auto it = m_values.find(typeid(T));
        if (it == m_values.end())
            fatal(fmt::format("state of type {} is not registered", typeid(T).name()));
        return *static_cast<T*>(it->second.get());
    }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_values;
};

}
