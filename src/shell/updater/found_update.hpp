#pragma once

#include "base/error.hpp"
#include "base/json.hpp"
#include "base/semver.hpp"
#include "shell/updater/feed.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace quillforge::updater {

// An update the feed offers for this platform, newer than the running version.
struct FoundUpdate {
    SemVer current_version;
    Feed feed;
    FeedPackage package;
};

// What the feed's answer means: 204 or a version not newer than the running one is no update.
Result<std::optional<FoundUpdate>> read_feed_response(
    long status, std::string_view body, SemVer const& current_version, std::string_view target);

// The check's answer to the page: {handle, currentVersion, version, date, body, rawJson}.
Json update_metadata(std::uint64_t handle, FoundUpdate const& update);

}
