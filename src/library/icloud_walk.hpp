#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace quillforge {

inline constexpr std::uint32_t icloud_scan_budget = 50000;

// Walks `folder` depth first and hands every item whose content is not downloaded to `on_item`: placeholders
// ("name.icloud", by name alone) and dataless files. Each examined entry spends one unit of `budget`, shared by every
// level; links are never followed and every file-system failure is silent.
void walk_icloud_pending(std::string const& folder, std::uint32_t& budget,
    std::function<void(std::string path)> const& on_item);

}
