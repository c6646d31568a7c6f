#pragma once

#include "base/lower_case.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace quillforge {

// Sorts records by their lower-cased `name`, in code-point order; equal keys keep the order they came in.
template<typename Record>
void sort_by_lower_name(std::vector<Record>& records)
{
    std::vector<std::pair<std::string, Record>> keyed;
    keyed.reserve(records.size());
    for (auto& record : records) {
        auto key = to_lower_full(record.name);
        keyed.emplace_back(std::move(key), std::move(record));
    }
    // std::string compares bytes as unsigned values, which for UTF-8 is code-point order.
    std::ranges::stable_sort(keyed, {}, &std::pair<std::string, Record>::first);
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i] = std::move(keyed[i].second);
}

}
