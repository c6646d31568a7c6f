#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace quillforge {

// An insertion-ordered map with text keys; setting a key again replaces its value at its first place.
template<typename V>
class OrderedMap {
public:
    using Entry = std::pair<std::string, V>;

    void set(std::string key, V value)
    {
        if (auto* existing = find(key)) {
            *existing = std::move(value);
            return;
        }
        m_entries.emplace_back(std::move(key), std::move(value));
    }

    V* find(std::string_view key)
    {
        auto it = std::ranges::find_if(m_entries, [&](Entry const& e) { return e.first == key; });
        return it == m_entries.end() ? nullptr : &it->second;
    }
    V const* find(std::string_view key) const { return const_cast<OrderedMap*>(this)->find(key); }

    bool empty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    bool operator==(OrderedMap const&) const = default;

private:
    std::vector<Entry> m_entries;
};

}
