/*
 * Interprets the feed server's answer: whether it offers a newer package for this platform with an
 * https URL. It also converts a found update into the JSON the page receives.
 */
#include "shell/updater/found_update.hpp"

#include "shell/updater/https_url.hpp"

#include <fmt/format.h>

namespace quillforge::updater {

Result<std::optional<FoundUpdate>> read_feed_response(
    long status, std::string_view body, SemVer const& current_version, std::string_view target)
{
    // 204 means no content and is read as no update; any status other than 200 is an error.
    if (status == 204)
        return std::nullopt;
    if (status != 200)
        return fail(fmt::format("the update feed answered with HTTP status {}", status));
    auto feed = TRY(parse_feed(body));
    // Equal or older versions return before the platform's package is looked up, so a feed without
    // this platform is fine when nothing is newer.
    if (feed.version <= current_version)
        return std::nullopt;
    auto package = TRY(feed_package(feed, target));
    // The signature guards the bytes; https also keeps the download from being watched on the way.
    TRY(parse_https_url(package.url, "the update package URL"));
    return FoundUpdate { current_version, std::move(feed), std::move(package) };
}

Json update_metadata(std::uint64_t handle, FoundUpdate const& update)
{
    auto optional = [](std::optional<std::string> const& text) { return text ? Json(*text) : Json(nullptr); };
    return Json {
        { "handle", handle },
        { "currentVersion", update.current_version.to_string() },
        { "version", update.feed.version.to_string() },
        { "date", optional(update.feed.pub_date) },
        { "body", optional(update.feed.notes) },
        { "rawJson", update.feed.raw },
    };
}

}
