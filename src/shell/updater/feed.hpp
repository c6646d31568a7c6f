#pragma once

#include "base/error.hpp"
#include "base/json.hpp"
#include "base/semver.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace quillforge::updater {

// One platform's package in the feed.
struct FeedPackage {
    std::string url;
    std::string signature;
};

// The update feed as it was read: the version it offers, its notes and date, and the entry as it came.
struct Feed {
    SemVer version;
    std::optional<std::string> notes;
    std::optional<std::string> pub_date;
    Json raw;
};

// Reads the feed's JSON text; the version, notes and date must be well formed whatever the platforms hold.
Result<Feed> parse_feed(std::string_view text);

// The package for `target` ("linux-x86_64" and the like) from the feed's "platforms".
Result<FeedPackage> feed_package(Feed const& feed, std::string_view target);

}
