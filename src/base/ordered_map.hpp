#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quillforge {

// An insertion-ordered map with text keys; setting a key again replaces its value at its first place.
// A hash index beside the entries keeps setting many keys linear (a file may declare thousands of inputs).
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
        m_index.emplace(key, m_entries.size());
        m_entries.emplace_back(std::move(key), std::move(value));
    }

    V* find(std::string_view key)
    {
        auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : &m_entries[it->second].second;
    }
    V const* find(std::string_view key) const { return const_cast<OrderedMap*>(this)->find(key); }

    bool empty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    bool operator==(OrderedMap const& other) const { return m_entries == other.m_entries; }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view> {}(key); }
    };

    std::vector<Entry> m_entries;
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> m_index;
};

}
